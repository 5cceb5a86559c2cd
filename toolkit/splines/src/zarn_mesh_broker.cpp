/*
 * Gathers mesh data in four arrays so that geometry can be combined, moved and written out as one
 * mesh. FromMesh replaces the contents with a world-space copy, Add appends another broker,
 * Inverse brings the result into a transform's local space, and ToMesh writes it out. Triangles
 * hold indices into the vertices, so a change to one array must respect the other.
 */
#include "toolkit/splines/zarn_mesh_broker.h"

#include "engine/core/transform.h"
#include "engine/graphics/mesh.h"
#include "engine/math/matrix4x4.h"

namespace Zarn::Splines::Core {

using engine::Vec3;

void ZarnMeshBroker::Clear() {
  _vertices.clear();
  _normals.clear();
  _uvs.clear();
  _triangles.clear();
}

void ZarnMeshBroker::Move(Vec3 position) {
  for (Vec3& vertex : _vertices) vertex += position;
}

// Normals stay untouched, because a uniform positive scale does not change their direction.
void ZarnMeshBroker::Scale(float scale) {
  for (Vec3& vertex : _vertices) vertex *= scale;
}

void ZarnMeshBroker::Rotate(engine::Quat rotation) {
  for (Vec3& vertex : _vertices) vertex = rotation * vertex;
  for (Vec3& normal : _normals) normal = rotation * normal;
}

void ZarnMeshBroker::Inverse(const engine::Transform& transform) {
  const engine::Matrix4x4 toLocal = transform.worldToLocalMatrix();
  // Normals are directions, so they get only the inverse rotation, never the position.
  const engine::Quat unturn = engine::Quat::Inverse(transform.rotation());
  for (Vec3& vertex : _vertices) vertex = toLocal.MultiplyPoint3x4(vertex);
  for (Vec3& normal : _normals) normal = (unturn * normal).normalized();
}

void ZarnMeshBroker::FromMesh(const engine::Mesh& mesh, const engine::Transform& transform) {
  Clear();
  const engine::Matrix4x4& toWorld = transform.localToWorldMatrix();
  const engine::Quat turn = transform.rotation();
  for (const Vec3& vertex : mesh.vertices()) _vertices.push_back(toWorld.MultiplyPoint3x4(vertex));
  for (const Vec3& normal : mesh.normals()) _normals.push_back((turn * normal).normalized());
  _uvs = mesh.uv();
  // Only the triangles of submesh 0 are taken, while the vertices are copied whole.
  _triangles = mesh.GetTriangles(0);
}

void ZarnMeshBroker::ToMesh(engine::Mesh& mesh) const {
  mesh.Clear();  // earlier triangles may name more vertices than the broker holds
  mesh.SetVertices(_vertices);
  mesh.SetNormals(_normals);
  mesh.SetUV(_uvs);
  mesh.SetTriangles(_triangles);
}

void ZarnMeshBroker::Add(const ZarnMeshBroker& other) {
  // Must be read before the insert below, since it is the offset for the appended indices: with 4
  // vertices already held, index 2 of the other broker becomes 6.
  const auto base = static_cast<std::int32_t>(_vertices.size());
  _vertices.insert(_vertices.end(), other._vertices.begin(), other._vertices.end());
  _normals.insert(_normals.end(), other._normals.begin(), other._normals.end());
  _uvs.insert(_uvs.end(), other._uvs.begin(), other._uvs.end());
  _triangles.reserve(_triangles.size() + other._triangles.size());
  for (const std::int32_t index : other._triangles) _triangles.push_back(index + base);
}

}  // namespace Zarn::Splines::Core
