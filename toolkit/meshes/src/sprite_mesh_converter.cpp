/*
 * Copies a sprite's vertices, UVs and triangle indices into a mesh, replacing what the mesh held.
 */
#include "toolkit/meshes/sprite_mesh_converter.h"

#include <cstdint>
#include <vector>

#include "engine/log/log.h"
#include "engine/math/vec3.h"

namespace Brontello::Configs::Tools {

void SpriteMeshConverter::Convert() {
  const engine::Sprite* sprite = _sprite.get();
  engine::Mesh* mesh = _mesh.get();
  if (sprite == nullptr || mesh == nullptr) {
    // With both missing, the message names only the sprite.
    engine::Log::Error("SpriteMeshConverter '" + name() +
                       "': " + (sprite == nullptr ? "no sprite" : "no mesh") + " to convert");
    // Leaves before Clear, so a call without a sprite keeps the mesh's old geometry.
    return;
  }
  std::vector<engine::Vec3> vertices;
  vertices.reserve(sprite->vertices().size());
  for (const engine::Vec2 vertex : sprite->vertices()) vertices.emplace_back(vertex);
  // Copied through iterators to get the 32-bit elements passed to SetTriangles.
  const std::vector<std::int32_t> triangles(sprite->triangles().begin(), sprite->triangles().end());
  // The old triangles may name vertices the sprite does not have.
  mesh->Clear();
  mesh->SetVertices(vertices);
  mesh->SetUV(sprite->uv());
  mesh->SetTriangles(triangles);
}

}  // namespace Brontello::Configs::Tools
