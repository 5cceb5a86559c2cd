#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/mesh.h"
#include "engine/log/log.h"
#include "engine/math/bounds.h"
#include "engine/math/mathf.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"

namespace ZarnGeometry::Core::MeshBuilders {

template <class TVertex, class TTriangle>
class ZarnMeshTriangle;

// A vertex of a ZarnMesh, with user data and the triangles that use it.
template <class TVertex, class TTriangle>
class ZarnMeshVertex {
 public:
  using Triangle = ZarnMeshTriangle<TVertex, TTriangle>;

  // `uv3` gives the texture coordinate in x and y.
  ZarnMeshVertex(engine::Vec3 at, engine::Vec3 uv3) : position(at), uv(uv3.x, uv3.y) {}
  ZarnMeshVertex(const ZarnMeshVertex&) = delete;
  ZarnMeshVertex& operator=(const ZarnMeshVertex&) = delete;

  engine::Vec3 position;
  engine::Vec3 normal;
  engine::Vec2 uv;
  TVertex data{};
  // The vertex's place in the engine mesh once written out; -1 before.
  std::int32_t index = -1;
  // Kept by the triangles themselves: a triangle adds itself when made and leaves when destroyed.
  std::vector<Triangle*> triangles;
};

// Three vertices in order, with user data. Making a triangle adds it to its vertices' lists and
// destroying it takes it out again, so a vertex never names a triangle that is gone. The vertices
// must outlive it (ZarnMesh destroys its triangles before its vertices).
template <class TVertex, class TTriangle>
class ZarnMeshTriangle {
 public:
  using Vertex = ZarnMeshVertex<TVertex, TTriangle>;

  ZarnMeshTriangle(Vertex& a, Vertex& b, Vertex& c) : vertices{&a, &b, &c} {
    for (Vertex* vertex : vertices) vertex->triangles.push_back(this);
  }
  ~ZarnMeshTriangle() {
    for (Vertex* vertex : vertices) {
      auto& list = vertex->triangles;
      const auto found = std::find(list.begin(), list.end(), this);
      if (found != list.end()) list.erase(found);
    }
  }
  ZarnMeshTriangle(const ZarnMeshTriangle&) = delete;
  ZarnMeshTriangle& operator=(const ZarnMeshTriangle&) = delete;

  const std::array<Vertex*, 3> vertices;
  TTriangle data{};
};

// Vertices and triangles with data of the caller's types, owned by the mesh, that can be laid out
// as grids and written to an engine mesh.
//
// The grid operations replace the whole mesh, triangles included: triangles left over from an
// earlier layout would name vertices that are gone.
template <class TVertex, class TTriangle>
class ZarnMesh {
 public:
  using Vertex = ZarnMeshVertex<TVertex, TTriangle>;
  using Triangle = ZarnMeshTriangle<TVertex, TTriangle>;

  const std::vector<std::unique_ptr<Vertex>>& vertices() const { return _vertices; }
  const std::vector<std::unique_ptr<Triangle>>& triangles() const { return _triangles; }

  Vertex& AddVertex(engine::Vec3 position, engine::Vec3 uv3) {
    return *_vertices.emplace_back(std::make_unique<Vertex>(position, uv3));
  }
  // a, b and c must be vertices of this mesh.
  Triangle& AddTriangle(Vertex& a, Vertex& b, Vertex& c) {
    return *_triangles.emplace_back(std::make_unique<Triangle>(a, b, c));
  }
  void Clear() {
    _triangles.clear();
    _vertices.clear();
  }

  // Vertices (j, i, 0) with coordinate (j, i) for rows i = 0..countY and columns j = 0..countX,
  // and two triangles per cell. A negative count leaves the mesh empty.
  void CreateDummyGrid(std::int32_t countX, std::int32_t countY) {
    Clear();
    if (countX < 0 || countY < 0 || !FitsIndices(countX, countY)) return;
    for (std::int32_t i = 0; i <= countY; ++i) {
      for (std::int32_t j = 0; j <= countX; ++j) {
        const engine::Vec3 point(static_cast<float>(j), static_cast<float>(i), 0.0f);
        AddVertex(point, point);
      }
    }
    AddGridTriangles(countX, countY);
  }

  // A grid over the box's x-z rectangle at y 0, with cells of about sizeX by sizeZ: the counts
  // are 2 * extents / size rounded to the nearest integer (halves to even). Vertex (k, j) has
  // coordinate (k, j). Counts below 1 (sizes larger than twice the box, or not positive) leave
  // the mesh empty.
  void CreateGridXZ(const engine::Bounds& bounds, float sizeX, float sizeZ) {
    Clear();
    if (!(sizeX > 0.0f) || !(sizeZ > 0.0f)) return;
    const std::int32_t nx = engine::Mathf::RoundToInt(2.0f * bounds.extents.x / sizeX);
    const std::int32_t nz = engine::Mathf::RoundToInt(2.0f * bounds.extents.z / sizeZ);
    if (nx < 1 || nz < 1 || !FitsIndices(nx, nz)) return;
    const engine::Vec3 min = bounds.min();
    const engine::Vec3 max = bounds.max();
    for (std::int32_t j = 0; j <= nz; ++j) {
      const float z = min.z + (max.z - min.z) * engine::Mathf::Clamp01(static_cast<float>(j) /
                                                                       static_cast<float>(nz));
      for (std::int32_t k = 0; k <= nx; ++k) {
        const float x = min.x + (max.x - min.x) * engine::Mathf::Clamp01(static_cast<float>(k) /
                                                                         static_cast<float>(nx));
        AddVertex({x, 0.0f, z}, {static_cast<float>(k), static_cast<float>(j), 0.0f});
      }
    }
    AddGridTriangles(nx, nz);
  }

  // Numbers the vertices by their place in the list and replaces the engine mesh's geometry with
  // the positions, normals, first texture coordinates and the triangles (sub-mesh 0).
  void ToMesh(engine::Mesh& mesh) {
    std::vector<engine::Vec3> positions;
    std::vector<engine::Vec3> normals;
    std::vector<engine::Vec2> uvs;
    positions.reserve(_vertices.size());
    normals.reserve(_vertices.size());
    uvs.reserve(_vertices.size());
    for (std::size_t i = 0; i < _vertices.size(); ++i) {
      Vertex& vertex = *_vertices[i];
      vertex.index = static_cast<std::int32_t>(i);
      positions.push_back(vertex.position);
      normals.push_back(vertex.normal);
      uvs.push_back(vertex.uv);
    }
    std::vector<std::int32_t> indices;
    indices.reserve(_triangles.size() * 3);
    for (const auto& triangle : _triangles) {
      for (const Vertex* vertex : triangle->vertices) indices.push_back(vertex->index);
    }
    mesh.Clear();
    mesh.SetVertices(positions);
    mesh.SetNormals(normals);
    mesh.SetUV(uvs);
    mesh.SetTriangles(indices);
  }

 private:
  // Whether a grid's vertex indices fit the engine's 32-bit indices (logged when not).
  static bool FitsIndices(std::int32_t countX, std::int32_t countY) {
    const std::int64_t vertexCount = (std::int64_t{countX} + 1) * (std::int64_t{countY} + 1);
    if (vertexCount <= std::numeric_limits<std::int32_t>::max()) return true;
    engine::Log::Error("ZarnMesh: a grid of " + std::to_string(countX) + " x " +
                       std::to_string(countY) +
                       " cells has more vertices than 32-bit indices reach");
    return false;
  }

  // The cells' triangles, (a, d, b) and (a, c, d), over the vertices just laid out.
  void AddGridTriangles(std::int32_t countX, std::int32_t countY) {
    if (countX <= 0 || countY <= 0) return;
    for (std::int32_t i = 0; i < countY; ++i) {
      for (std::int32_t j = 0; j < countX; ++j) {
        const std::int32_t a = i * (countX + 1) + j;
        const std::int32_t b = a + 1;
        const std::int32_t c = a + countX + 1;
        const std::int32_t d = c + 1;
        AddTriangle(At(a), At(d), At(b));
        AddTriangle(At(a), At(c), At(d));
      }
    }
  }
  Vertex& At(std::int32_t index) { return *_vertices[static_cast<std::size_t>(index)]; }

  // Declared first so that it is destroyed last: the triangles leave their vertices' lists.
  std::vector<std::unique_ptr<Vertex>> _vertices;
  std::vector<std::unique_ptr<Triangle>> _triangles;
};

}  // namespace ZarnGeometry::Core::MeshBuilders
