/*
 * Stores a mesh's vertices, per-vertex attributes and triangle indices, and keeps them consistent.
 * The vertex list leads: an attribute list is empty or exactly as long, and every index names an
 * existing vertex. Setters that take data check it first, and on a mismatch log an error, return
 * false and change nothing. So vertices go in first, then attributes and triangles in either
 * order.
 */
#include "engine/graphics/mesh.h"

#include <algorithm>
#include <string>

#include "engine/log/log.h"

namespace engine {

// Gives -1 when there are no triangles, which lets SetVertices accept even an empty list.
std::int32_t Mesh::HighestIndex() const {
  std::int32_t highest = -1;
  for (const auto& triangles : _subMeshes) {
    for (const std::int32_t index : triangles) highest = std::max(highest, index);
  }
  return highest;
}

bool Mesh::SetVertices(std::span<const Vec3> vertices) {
  // If the highest index is 5, six vertices are needed: 5 <= 5 is refused, 6 <= 5 is not. The
  // signed cast keeps -1 from turning into a huge unsigned number.
  if (static_cast<std::int64_t>(vertices.size()) <= HighestIndex()) {
    Log::Error("Mesh '" + name() + "': " + std::to_string(vertices.size()) +
               " vertices are fewer than the triangles use");
    return false;
  }
  const bool sameCount = vertices.size() == _vertices.size();
  _vertices.assign(vertices.begin(), vertices.end());
  // With the same count the attributes still match one to one and are kept, so moving vertices
  // does not lose them.
  if (!sameCount) {
    _uv.clear();
    _uv2.clear();
    _normals.clear();
    _colors.clear();
  }
  RecalculateBounds();
  return true;
}

template <class T>
bool Mesh::SetAttribute(std::vector<T>& list, std::span<const T> values, std::string_view what) {
  // An empty list is accepted for any vertex count and removes the attribute.
  if (!values.empty() && values.size() != _vertices.size()) {
    Log::Error("Mesh '" + name() + "': " + std::to_string(values.size()) + " " + std::string(what) +
               " for " + std::to_string(_vertices.size()) + " vertices");
    return false;
  }
  list.assign(values.begin(), values.end());
  return true;
}

bool Mesh::SetUV(std::span<const Vec2> uv) { return SetAttribute(_uv, uv, "texture coordinates"); }
bool Mesh::SetUV2(std::span<const Vec2> uv) {
  return SetAttribute(_uv2, uv, "second texture coordinates");
}
bool Mesh::SetNormals(std::span<const Vec3> normals) {
  return SetAttribute(_normals, normals, "normals");
}
bool Mesh::SetColors(std::span<const Color> colors) {
  return SetAttribute(_colors, colors, "colours");
}

std::vector<Color32> Mesh::colors32() const {
  std::vector<Color32> out;
  out.reserve(_colors.size());
  for (const Color& color : _colors) out.emplace_back(color);
  return out;
}

bool Mesh::SetColors32(std::span<const Color32> colors) {
  std::vector<Color> converted;
  converted.reserve(colors.size());
  for (const Color32& color : colors) converted.emplace_back(color);
  // Going through SetColors applies the same length check as for float colours.
  return SetColors(converted);
}

void Mesh::SetSubMeshCount(int count) {
  _subMeshes.resize(static_cast<std::size_t>(std::max(count, 0)));
}

const std::vector<std::int32_t>& Mesh::GetTriangles(int subMesh) const {
  // Static, because the function returns a reference that must stay valid after the call.
  static const std::vector<std::int32_t> kNone;
  if (subMesh < 0 || subMesh >= subMeshCount()) return kNone;
  return _subMeshes[static_cast<std::size_t>(subMesh)];
}

bool Mesh::SetTriangles(std::span<const std::int32_t> triangles, int subMesh) {
  if (subMesh < 0) {
    Log::Error("Mesh '" + name() + "': sub-mesh " + std::to_string(subMesh) + " does not exist");
    return false;
  }
  if (triangles.size() % 3 != 0) {
    Log::Error("Mesh '" + name() + "': " + std::to_string(triangles.size()) +
               " triangle indices are not a whole number of triangles");
    return false;
  }
  for (const std::int32_t index : triangles) {
    if (index < 0 || index >= vertexCount()) {
      Log::Error("Mesh '" + name() + "': triangle index " + std::to_string(index) +
                 " is outside the " + std::to_string(vertexCount()) + " vertices");
      return false;
    }
  }
  // Growing waits until all checks have passed. Filling sub-mesh 3 of a mesh that has one leaves 1
  // and 2 present but empty.
  if (subMesh >= subMeshCount()) SetSubMeshCount(subMesh + 1);
  _subMeshes[static_cast<std::size_t>(subMesh)].assign(triangles.begin(), triangles.end());
  return true;
}

void Mesh::RecalculateBounds() {
  if (_vertices.empty()) {
    _bounds = {};
    return;
  }
  // Both corners start at a real vertex; starting at zero would pull the origin into the box.
  Vec3 low = _vertices.front();
  Vec3 high = _vertices.front();
  for (const Vec3& vertex : _vertices) {
    low = Vec3::Min(low, vertex);
    high = Vec3::Max(high, vertex);
  }
  _bounds.SetMinMax(low, high);
}

void Mesh::Clear() {
  _vertices.clear();
  _uv.clear();
  _uv2.clear();
  _normals.clear();
  _colors.clear();
  // A cleared mesh keeps one empty sub-mesh rather than none.
  _subMeshes.assign(1, {});
  _bounds = {};
}

}  // namespace engine
