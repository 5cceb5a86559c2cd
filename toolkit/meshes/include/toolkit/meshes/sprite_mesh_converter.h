#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/sprite.h"

namespace Brontello::Configs::Tools {

// An authoring asset that copies a sprite's drawn geometry into a mesh asset, so the sprite's
// shape can be drawn by a mesh renderer.
class SpriteMeshConverter : public engine::Object {
 public:
  explicit SpriteMeshConverter(std::string name = "SpriteMeshConverter")
      : engine::Object(std::move(name)) {}

  void SetSprite(engine::Sprite* sprite) { _sprite = sprite; }
  void SetMesh(engine::Mesh* mesh) { _mesh = mesh; }

  // The mesh's geometry becomes the sprite's: its vertices at z 0, its texture coordinates and
  // its triangles. Logged and skipped when the sprite or the mesh is missing.
  void Convert();

  std::string_view typeName() const override { return "SpriteMeshConverter"; }

 private:
  engine::Ref<engine::Sprite> _sprite;
  engine::Ref<engine::Mesh> _mesh;
};

}  // namespace Brontello::Configs::Tools
