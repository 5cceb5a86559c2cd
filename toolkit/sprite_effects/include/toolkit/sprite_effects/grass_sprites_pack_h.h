#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Zarn::Fx::Sprites {

// Bakes each grass sprite's height into its colour for the grass shader: blue becomes the
// sprite's world y between the material's "_HeightMin" and "_HeightMax". An authoring tool: it
// bakes after every frame only in the editor (and only with applyOnUpdate); in the game the
// colours stay as saved.
class GrassSpritesPackH : public engine::Behaviour {
  ENGINE_COMPONENT(GrassSpritesPackH, "Zarn.Fx.Sprites.GrassSpritesPackH");

 public:
  static void Describe(engine::TypeBuilder<GrassSpritesPackH>& b);

  bool applyOnUpdate() const { return _applyOnUpdate; }
  void SetApplyOnUpdate(bool apply) { _applyOnUpdate = apply; }

  // For every sprite renderer on the object and its active descendants whose shared material
  // has both height properties: b = (world y - min) / (max - min), unclamped; r, g and a kept.
  void Apply();

 private:
  void AfterUpdate();

  std::string _heightMin = "_HeightMin";
  std::string _heightMax = "_HeightMax";
  bool _applyOnUpdate = true;
};

}  // namespace Zarn::Fx::Sprites
