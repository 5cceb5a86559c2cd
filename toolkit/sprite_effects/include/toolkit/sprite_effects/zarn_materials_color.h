#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "engine/graphics/material.h"
#include "engine/math/color.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Zarn::Fx::Sprites {

// One colour shared by several material assets: after every frame it is written to the colour
// property of each listed material (the assets themselves, so every renderer using them follows).
class ZarnMaterialsColor : public engine::Behaviour {
  ENGINE_COMPONENT(ZarnMaterialsColor, "Zarn.Fx.Sprites.ZarnMaterialsColor");

 public:
  static void Describe(engine::TypeBuilder<ZarnMaterialsColor>& b);

  engine::Color color() const { return _color; }
  void SetColor(engine::Color color) { _color = color; }
  void SetMaterials(std::vector<engine::Ref<engine::Material>> materials) {
    _materials = std::move(materials);
  }

 private:
  void AfterUpdate();

  engine::Color _color = engine::Color::white;
  std::vector<engine::Ref<engine::Material>> _materials;
  std::string _colorPropertyName = "_Color";
};

}  // namespace Zarn::Fx::Sprites
