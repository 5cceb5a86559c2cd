#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"

namespace engine {
class Mesh;
}  // namespace engine

namespace ZarnGeometry::Core::MeshBuilders {

// Vertex arrays of a fixed capacity, filled from the front; `count` entries are in use. A mesh
// bound to them gets the whole arrays, so a caller that reuses one buffer for a mesh rewritten
// every frame keeps the mesh's vertex count fixed.
class MeshVertexBuffer {
 public:
  explicit MeshVertexBuffer(std::int32_t capacity);

  std::int32_t capacity() const { return static_cast<std::int32_t>(vertices.size()); }

  // Stores the vertex at `count` and returns true; once full, stores nothing and returns false.
  bool Add(engine::Vec3 position, engine::Vec2 uv, engine::Color color);
  // Starts filling from the front again; the arrays keep their values.
  void Clear() { count = 0; }

  // The mesh's vertices, first texture coordinates and colours become the whole arrays.
  void Bind(engine::Mesh& mesh) const;

  std::vector<engine::Vec3> vertices;
  std::vector<engine::Vec2> uvs;
  std::vector<engine::Color> colors;
  std::int32_t count = 0;
};

// A triangle index array of a fixed capacity. The entries from `count` to the end are zero when
// made (and after NullExcess), so a mesh bound to the whole array sees degenerate triangles there.
class MeshIndexBuffer {
 public:
  explicit MeshIndexBuffer(std::int32_t capacity);

  std::int32_t capacity() const { return static_cast<std::int32_t>(indices.size()); }

  // Stores the index at `count` and returns true; once full, stores nothing and returns false.
  bool Add(std::int32_t index);
  void Clear() { count = 0; }
  // Zeroes the entries from `count` to the end.
  void NullExcess();

  // The mesh's sub-mesh 0 triangles become the whole array.
  void Bind(engine::Mesh& mesh) const;

  std::vector<std::int32_t> indices;
  std::int32_t count = 0;
};

struct MeshBuffer {
  // Vertices first, then the triangles that index them.
  void Bind(engine::Mesh& mesh) const;

  MeshVertexBuffer vertices;
  MeshIndexBuffer indices;
};

}  // namespace ZarnGeometry::Core::MeshBuilders
