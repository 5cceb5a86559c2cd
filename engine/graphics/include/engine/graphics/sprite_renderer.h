#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/math/color.h"

namespace engine {

// Draws a sprite tinted by its colour. (Only the tint exists so far.)
class SpriteRenderer : public Behaviour {
  ENGINE_COMPONENT(SpriteRenderer, "Engine.SpriteRenderer");

 public:
  Color color() const { return _color; }
  void SetColor(Color color) { _color = color; }

 private:
  Color _color = Color::white;
};

}  // namespace engine
