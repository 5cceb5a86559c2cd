#include "toolkit/meshes/mesh_smoother_help.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "edge_map.h"
#include "engine/core/object_store.h"
#include "engine/graphics/mesh.h"
#include "engine/log/log.h"
#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"

namespace Zarn::Game::LearnWrite {
namespace {

using engine::Color;
using engine::Mesh;
using engine::Vec2;
using engine::Vec3;

template <class T>
T Mean(const std::vector<T>& values, std::span<const std::int32_t> corners) {
  T sum = values[static_cast<std::size_t>(corners[0])];
  for (std::size_t i = 1; i < corners.size(); ++i)
    sum += values[static_cast<std::size_t>(corners[i])];
  return sum / static_cast<float>(corners.size());
}

// One subdivision's copy of the mesh's vertex attributes, its new triangles per sub-mesh and the
// vertices made on edges. Released when the subdivision ends.
class Working {
 public:
  // Room for `newVertices` more vertices and `edgeKeys` edge entries, so nothing is moved
  // while the mesh is split.
  Working(const Mesh& mesh, std::size_t newVertices, std::size_t edgeKeys)
      : _triangles(static_cast<std::size_t>(mesh.subMeshCount())),
        _edges(mesh.vertices().size(), edgeKeys) {
    Copy(mesh.vertices(), _vertices, newVertices);
    Copy(mesh.normals(), _normals, newVertices);
    Copy(mesh.colors(), _colors, newVertices);
    Copy(mesh.uv(), _uv, newVertices);
    Copy(mesh.uv2(), _uv2, newVertices);
  }

  // The vertex at the mean of the corners; its normal is the unit sum of theirs.
  std::int32_t Append(std::span<const std::int32_t> corners) {
    const auto index = static_cast<std::int32_t>(_vertices.size());
    _vertices.push_back(Mean(_vertices, corners));
    if (!_normals.empty()) {
      Vec3 sum;
      for (const std::int32_t corner : corners) sum += _normals[static_cast<std::size_t>(corner)];
      _normals.push_back(sum.normalized());
    }
    if (!_colors.empty()) _colors.push_back(Mean(_colors, corners));
    if (!_uv.empty()) _uv.push_back(Mean(_uv, corners));
    if (!_uv2.empty()) _uv2.push_back(Mean(_uv2, corners));
    return index;
  }

  // The vertex already made for the edge (first, second), or a new one at the mean of the
  // corners stored for it.
  template <std::size_t N>
  std::int32_t Shared(std::int32_t first, std::int32_t second,
                      const std::array<std::int32_t, N>& corners) {
    if (const std::int32_t found = _edges.Find(first, second); found >= 0) return found;
    const std::int32_t index = Append(corners);
    _edges.Insert(first, second, index);
    return index;
  }

  std::vector<std::int32_t>& triangles(std::size_t subMesh) { return _triangles[subMesh]; }

  void WriteTo(Mesh& mesh) const {
    mesh.SetVertices(_vertices);
    if (!_normals.empty()) mesh.SetNormals(_normals);
    if (!_colors.empty()) mesh.SetColors(_colors);
    if (!_uv.empty()) mesh.SetUV(_uv);
    if (!_uv2.empty()) mesh.SetUV2(_uv2);
    for (std::size_t subMesh = 0; subMesh < _triangles.size(); ++subMesh) {
      mesh.SetTriangles(_triangles[subMesh], static_cast<int>(subMesh));
    }
  }

 private:
  template <class T>
  static void Copy(const std::vector<T>& from, std::vector<T>& to, std::size_t extra) {
    if (from.empty()) return;
    to.reserve(from.size() + extra);
    to.assign(from.begin(), from.end());
  }

  std::vector<Vec3> _vertices;
  std::vector<Vec3> _normals;
  std::vector<Color> _colors;
  std::vector<Vec2> _uv;
  std::vector<Vec2> _uv2;
  std::vector<std::vector<std::int32_t>> _triangles;
  detail::EdgeMap _edges;
};

std::int64_t TriangleCount(const Mesh& mesh) {
  std::int64_t triangles = 0;
  for (int subMesh = 0; subMesh < mesh.subMeshCount(); ++subMesh) {
    triangles += static_cast<std::int64_t>(mesh.GetTriangles(subMesh).size() / 3);
  }
  return triangles;
}

// Whether splitting each triangle into `pieces`, with up to `newPerTriangle` new vertices each,
// keeps every vertex index and the index count within 32 bits.
bool FitsIndices(const Mesh& mesh, std::int64_t triangles, std::int64_t pieces,
                 std::int64_t newPerTriangle) {
  constexpr std::int64_t kLimit = std::numeric_limits<std::int32_t>::max();
  if (mesh.vertexCount() + triangles * newPerTriangle <= kLimit &&
      triangles * pieces * 3 <= kLimit) {
    return true;
  }
  engine::Log::Error("MeshSmootherHelp: splitting the " + std::to_string(triangles) +
                     " triangles of mesh '" + mesh.name() + "' " + std::to_string(pieces) +
                     " ways would pass 32-bit indices; the mesh is left as it was");
  return false;
}

// Calls split(working, out, i1, i2, i3) for every triangle of every sub-mesh, then writes back.
// A triangle makes up to newPerTriangle vertices and keysPerTriangle edge entries.
template <class Split>
bool SplitAll(Mesh& mesh, std::int64_t pieces, std::int64_t newPerTriangle,
              std::int64_t keysPerTriangle, const Split& split) {
  const std::int64_t triangles = TriangleCount(mesh);
  if (!FitsIndices(mesh, triangles, pieces, newPerTriangle)) return false;
  // Edges are mostly shared by two triangles: about half the entries are made.
  Working working(mesh, static_cast<std::size_t>(triangles * newPerTriangle / 2),
                  static_cast<std::size_t>(triangles * keysPerTriangle / 2));
  for (int subMesh = 0; subMesh < mesh.subMeshCount(); ++subMesh) {
    const std::vector<std::int32_t>& source = mesh.GetTriangles(subMesh);
    std::vector<std::int32_t>& out = working.triangles(static_cast<std::size_t>(subMesh));
    out.reserve(source.size() * static_cast<std::size_t>(pieces));
    for (std::size_t t = 0; t + 2 < source.size(); t += 3) {
      split(working, out, source[t], source[t + 1], source[t + 2]);
    }
  }
  working.WriteTo(mesh);
  return true;
}

bool Split4(Mesh& mesh) {
  return SplitAll(
      mesh, 4, 3, 3,
      [](Working& w, std::vector<std::int32_t>& out, std::int32_t i1, std::int32_t i2,
         std::int32_t i3) {
        // The midpoint of p-q, whichever way round the edge was met first: one entry
        // for both directions.
        const auto edge = [&w](std::int32_t p, std::int32_t q) {
          return w.Shared(std::min(p, q), std::max(p, q), std::array<std::int32_t, 2>{p, q});
        };
        const std::int32_t a = edge(i1, i2);
        const std::int32_t b = edge(i2, i3);
        const std::int32_t c = edge(i3, i1);
        out.insert(out.end(), {i1, a, c, i2, b, a, i3, c, b, a, b, c});
      });
}

bool Split9(Mesh& mesh) {
  return SplitAll(mesh, 9, 7, 6,
                  [](Working& w, std::vector<std::int32_t>& out, std::int32_t i1, std::int32_t i2,
                     std::int32_t i3) {
                    // The point a third of the way from p to q; the key's order tells the two
                    // points of one edge apart and matches the neighbour's, which runs q to p.
                    const auto third = [&w](std::int32_t p, std::int32_t q) {
                      return w.Shared(q, p, std::array<std::int32_t, 3>{p, q, p});
                    };
                    const std::int32_t a1 = third(i1, i2);
                    const std::int32_t a2 = third(i2, i1);
                    const std::int32_t b1 = third(i2, i3);
                    const std::int32_t b2 = third(i3, i2);
                    const std::int32_t c1 = third(i3, i1);
                    const std::int32_t c2 = third(i1, i3);
                    const std::array<std::int32_t, 3> corners{i1, i2, i3};
                    const std::int32_t m = w.Append(corners);
                    out.insert(out.end(), {i1, a1, c2, i2, b1, a2, i3, c1, b2, m,  a1, a2, m, b1,
                                           b2, m,  c1, c2, m,  c2, a1, m,  a2, b1, m,  b2, c1});
                  });
}

}  // namespace

void MeshSmootherHelp::Subdivide4(Mesh& mesh) { Split4(mesh); }

void MeshSmootherHelp::Subdivide9(Mesh& mesh) { Split9(mesh); }

void MeshSmootherHelp::Subdivide(Mesh& mesh, std::int32_t level) {
  std::int64_t remaining = level;  // 64 bits: raising the largest level by 1 must not overflow
  while (remaining > 1) {
    while (remaining % 3 == 0) {
      if (!Split9(mesh)) return;
      remaining /= 3;
    }
    while (remaining % 2 == 0) {
      if (!Split4(mesh)) return;
      remaining /= 2;
    }
    if (remaining > 3) ++remaining;
  }
}

Mesh& MeshSmootherHelp::DuplicateMesh(const Mesh& mesh) {
  return engine::ObjectStore::Create<Mesh>(mesh);
}

}  // namespace Zarn::Game::LearnWrite
