#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"
#include "toolkit/meshes/mesh_buffers.h"

namespace ZarnGeometry::Core::MeshBuilders {

// Growing vertex lists: positions, texture coordinates and colours, always of equal length.
class MeshVertexBuilder {
 public:
  std::int32_t Count() const { return static_cast<std::int32_t>(vertices.size()); }

  MeshVertexBuilder& Add(engine::Vec3 position, engine::Vec2 uv, engine::Color color) {
    vertices.push_back(position);
    uvs.push_back(uv);
    colors.push_back(color);
    return *this;
  }
  void Clear() {
    vertices.clear();
    uvs.clear();
    colors.clear();
  }
  // A buffer of exactly the vertices held, all in use.
  MeshVertexBuffer Build() const;

  std::vector<engine::Vec3> vertices;
  std::vector<engine::Vec2> uvs;
  std::vector<engine::Color> colors;
};

}  // namespace ZarnGeometry::Core::MeshBuilders
