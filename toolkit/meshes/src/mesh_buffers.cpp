/*
 * Stores mesh data in arrays sized once, filled either one item at a time up to their capacity or
 * in one copy from the growing builders. Binding hands over the whole arrays, not just the part in
 * use, so what lies past the count matters.
 */
#include "toolkit/meshes/mesh_buffers.h"

#include <algorithm>
#include <cstddef>

#include "engine/graphics/mesh.h"
#include "toolkit/meshes/mesh_index_builder.h"
#include "toolkit/meshes/mesh_vertex_builder.h"

namespace ZarnGeometry::Core::MeshBuilders {
namespace {

// A negative capacity becomes 0; cast directly, it would turn into a huge size.
std::size_t Slots(std::int32_t capacity) { return static_cast<std::size_t>(std::max(capacity, 0)); }

}  // namespace

MeshVertexBuffer::MeshVertexBuffer(std::int32_t capacity)
    : vertices(Slots(capacity)), uvs(Slots(capacity)), colors(Slots(capacity)) {}

bool MeshVertexBuffer::Add(engine::Vec3 position, engine::Vec2 uv, engine::Color color) {
  if (count >= capacity()) return false;
  const auto at = static_cast<std::size_t>(count++);
  vertices[at] = position;
  uvs[at] = uv;
  colors[at] = color;
  return true;
}

void MeshVertexBuffer::Bind(engine::Mesh& mesh) const {
  mesh.SetVertices(vertices);
  mesh.SetUV(uvs);
  mesh.SetColors(colors);
}

MeshIndexBuffer::MeshIndexBuffer(std::int32_t capacity) : indices(Slots(capacity), 0) {}

bool MeshIndexBuffer::Add(std::int32_t index) {
  if (count >= capacity()) return false;
  indices[static_cast<std::size_t>(count++)] = index;
  return true;
}

// Bind sends the slots past count too, so indices left there by an earlier, longer fill would
// still draw. Zeroed, each whole triple is a triangle without area. The clamp keeps the start
// inside the array whatever count holds.
void MeshIndexBuffer::NullExcess() {
  std::fill(indices.begin() + std::clamp(count, 0, capacity()), indices.end(), 0);
}

void MeshIndexBuffer::Bind(engine::Mesh& mesh) const { mesh.SetTriangles(indices); }

void MeshBuffer::Bind(engine::Mesh& mesh) const {
  vertices.Bind(mesh);
  indices.Bind(mesh);
}

// The buffer is sized by the positions alone, so code that edits the public lists directly must
// keep all three equally long or the copies overrun.
MeshVertexBuffer MeshVertexBuilder::Build() const {
  MeshVertexBuffer buffer(Count());
  std::copy(vertices.begin(), vertices.end(), buffer.vertices.begin());
  std::copy(uvs.begin(), uvs.end(), buffer.uvs.begin());
  std::copy(colors.begin(), colors.end(), buffer.colors.begin());
  buffer.count = Count();
  return buffer;
}

MeshIndexBuffer MeshIndexBuilder::Build() const {
  MeshIndexBuffer buffer(static_cast<std::int32_t>(indices.size()));
  std::copy(indices.begin(), indices.end(), buffer.indices.begin());
  buffer.count = buffer.capacity();
  return buffer;
}

}  // namespace ZarnGeometry::Core::MeshBuilders
