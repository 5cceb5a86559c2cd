#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/quat.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"

namespace engine {
class Mesh;
class Transform;
}  // namespace engine

namespace Zarn::Splines::Core {

// Mesh data to move, turn and merge before it is written to a mesh: vertices, normals, first
// texture coordinates and sub-mesh 0's triangles. The lists are kept as read; a mesh without
// normals or coordinates leaves those lists empty.
class ZarnMeshBroker {
 public:
  void Clear();

  void Move(engine::Vec3 position);
  // Vertices only; normals keep their directions.
  void Scale(float scale);
  // Vertices and normals.
  void Rotate(engine::Quat rotation);
  // From world space into the transform's local space: vertices as points, normals as
  // directions made unit length (zero when 1e-5 or shorter).
  void Inverse(const engine::Transform& transform);

  // Reads the mesh, taking it from the transform's local space to world space.
  void FromMesh(const engine::Mesh& mesh, const engine::Transform& transform);
  // Replaces the mesh's geometry with the broker's.
  void ToMesh(engine::Mesh& mesh) const;
  // Appends the other broker's data, its triangles renumbered after this one's vertices.
  void Add(const ZarnMeshBroker& other);

  const std::vector<engine::Vec3>& vertices() const { return _vertices; }
  const std::vector<engine::Vec3>& normals() const { return _normals; }
  const std::vector<engine::Vec2>& uvs() const { return _uvs; }
  const std::vector<std::int32_t>& triangles() const { return _triangles; }

 private:
  std::vector<engine::Vec3> _vertices;
  std::vector<engine::Vec3> _normals;
  std::vector<engine::Vec2> _uvs;
  std::vector<std::int32_t> _triangles;
};

}  // namespace Zarn::Splines::Core
