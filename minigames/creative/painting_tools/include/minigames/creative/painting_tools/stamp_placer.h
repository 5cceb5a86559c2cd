#pragma once

// What the shape and math placers share: the growing first stamp and the spaced stamps after it.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/graphics/material.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/graphics/texture.h"
#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "minigames/creative/painting_tools/paint_tool.h"

namespace TuffinWickley::Minigames::ShapeCreate::detail {

// What a stroke reads of its tool, taken from the tool's record at the stroke start.
struct StampStroke {
  PaintTool type = PaintTool::Pencil;
  engine::Vec2 size;
  engine::Vec2 scale;
  bool tile = false;
  bool move = false;
  bool once = false;
  bool randomRotate = false;
  bool animated = false;
  std::int32_t repeatCount = 1;
  float minDist = 0.0f;
  float repeatDist = 0.0f;
  float alpha = 1.0f;
  float animationDuration = 0.0f;
  engine::Ref<engine::Sprite> brushSprite;
  engine::Ref<engine::Sprite> stampSprite;
  engine::Color color;
  engine::Ref<engine::Texture> pattern;
  engine::Vec2 patternScale;
  engine::Vec2 compensationScale;
  // The math tools' own: the erase material, and the paper texture the draw material takes.
  bool math = false;
  bool erase = false;
  engine::Ref<engine::Texture> paperTexture;
};

// The shape placer, which the math placer extends with a second material and the rendering
// flag. A stroke of an animated tool first grows stamp 0 from scale 0.01 to full scale over
// the tool's growth time (t squared of full scale), then places stamps as a plain tool does.
//
// A growth time of 0 or less completes the growth at the first Paint. A spacing of 0 or less
// or not finite places the most stamps a frame allows, logged once per tool.
class StampPlacer : public engine::Behaviour {
 public:
  // A growth is running; true until the first Paint after the growth completed.
  bool AnimationRunning() const { return _animation; }

  void Paint(engine::Vec2 worldPos);
  void EndPaint();

  std::span<const engine::Ref<engine::SpriteRenderer>> SpriteRenderers() const {
    return _spriteRenderers;
  }
  engine::Material* SharedDrawMaterial() const { return _sharedDrawMaterial.get(); }
  engine::Material* SharedEraseMaterial() const { return _sharedEraseMaterial.get(); }
  engine::Vec2 PrevWorldPos() const { return _prevWorldPos; }
  bool HasTool() const { return _toolOptions.has_value(); }

 protected:
  StampPlacer() = default;
  // The pool is copied; the material copies are made again by Initialize.
  StampPlacer(const StampPlacer& other);

  // The stamps take a copy of `draw`; `erase`, when given, is copied for erasing tools. A
  // missing draw template is logged and leaves the stamps' materials as they are.
  void InitializeStamps(const engine::Material* draw, const engine::Material* erase);
  // `tool` identifies the tool record for the once-only spacing log; it is never read.
  void BeginStroke(StampStroke stroke, const void* tool, engine::Vec2 worldPos);

  bool rendering() const { return _rendering; }

  std::vector<engine::Ref<engine::SpriteRenderer>> _spriteRenderers;

 private:
  void HideStamps();

  std::optional<StampStroke> _toolOptions;
  engine::Vec2 _prevWorldPos;
  bool _animation = false;
  bool _animationLast = false;
  float _animationDuration = 0.0f;
  float _animationTimer = 0.0f;
  bool _rendering = false;
  std::unique_ptr<engine::Material> _sharedDrawMaterial;
  std::unique_ptr<engine::Material> _sharedEraseMaterial;
  std::vector<const void*> _spacingLogged;
};

}  // namespace TuffinWickley::Minigames::ShapeCreate::detail
