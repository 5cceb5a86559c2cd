#include "engine/graphics/mesh.h"

#include <algorithm>
#include <string>

#include "engine/log/log.h"

namespace engine {

std::int32_t Mesh::HighestIndex() const {
  std::int32_t highest = -1;
  for (const auto& triangles : subMeshes_) {
    for (const std::int32_t index : triangles) highest = std::max(highest, index);
  }
  return highest;
}

bool Mesh::SetVertices(std::span<const Vec3> vertices) {
  if (static_cast<std::int64_t>(vertices.size()) <= HighestIndex()) {
    Log::Error("Mesh '" + name() + "': " + std::to_string(vertices.size()) +
               " vertices are fewer than the triangles use");
    return false;
  }
  const bool sameCount = vertices.size() == vertices_.size();
  vertices_.assign(vertices.begin(), vertices.end());
  if (!sameCount) {
    uv_.clear();
    uv2_.clear();
    normals_.clear();
    colors_.clear();
  }
  RecalculateBounds();
  return true;
}

template <class T>
bool Mesh::SetAttribute(std::vector<T>& list, std::span<const T> values, std::string_view what) {
  if (!values.empty() && values.size() != vertices_.size()) {
    Log::Error("Mesh '" + name() + "': " + std::to_string(values.size()) + " " + std::string(what) +
               " for " + std::to_string(vertices_.size()) + " vertices");
    return false;
  }
  list.assign(values.begin(), values.end());
  return true;
}

bool Mesh::SetUV(std::span<const Vec2> uv) { return SetAttribute(uv_, uv, "texture coordinates"); }
bool Mesh::SetUV2(std::span<const Vec2> uv) {
  return SetAttribute(uv2_, uv, "second texture coordinates");
}
bool Mesh::SetNormals(std::span<const Vec3> normals) {
  return SetAttribute(normals_, normals, "normals");
}
bool Mesh::SetColors(std::span<const Color> colors) {
  return SetAttribute(colors_, colors, "colours");
}

std::vector<Color32> Mesh::colors32() const {
  std::vector<Color32> out;
  out.reserve(colors_.size());
  for (const Color& color : colors_) out.emplace_back(color);
  return out;
}

bool Mesh::SetColors32(std::span<const Color32> colors) {
  std::vector<Color> converted;
  converted.reserve(colors.size());
  for (const Color32& color : colors) converted.emplace_back(color);
  return SetColors(converted);
}

void Mesh::SetSubMeshCount(int count) {
  subMeshes_.resize(static_cast<std::size_t>(std::max(count, 0)));
}

const std::vector<std::int32_t>& Mesh::GetTriangles(int subMesh) const {
  static const std::vector<std::int32_t> kNone;
  if (subMesh < 0 || subMesh >= subMeshCount()) return kNone;
  return subMeshes_[static_cast<std::size_t>(subMesh)];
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
  if (subMesh >= subMeshCount()) SetSubMeshCount(subMesh + 1);
  subMeshes_[static_cast<std::size_t>(subMesh)].assign(triangles.begin(), triangles.end());
  return true;
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = {};
    return;
  }
  Vec3 low = vertices_.front();
  Vec3 high = vertices_.front();
  for (const Vec3& vertex : vertices_) {
    low = Vec3::Min(low, vertex);
    high = Vec3::Max(high, vertex);
  }
  bounds_.SetMinMax(low, high);
}

void Mesh::Clear() {
  vertices_.clear();
  uv_.clear();
  uv2_.clear();
  normals_.clear();
  colors_.clear();
  subMeshes_.assign(1, {});
  bounds_ = {};
}

}  // namespace engine
