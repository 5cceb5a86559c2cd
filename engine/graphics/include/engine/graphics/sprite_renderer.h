#pragma once

#include <cstdint>

#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/sprite.h"
#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/reflect/type_builder.h"

namespace engine {

// Simple draws the sprite's mesh; Sliced stretches it to `size` keeping its borders; Tiled keeps
// the borders as Sliced and repeats the middle (the whole sprite when it has no borders) across
// `size`, cutting the last tile.
enum class SpriteDrawMode : std::uint8_t { Simple, Sliced, Tiled };

// Whether the sprite draws only inside sprite masks, only outside them, or regardless.
enum class SpriteMaskInteraction : std::uint8_t { None, VisibleInsideMask, VisibleOutsideMask };

// Draws a sprite tinted by its colour, with the sprite's texture as the material's "_MainTex".
class SpriteRenderer : public Renderer {
  ENGINE_COMPONENT(SpriteRenderer, "Engine.SpriteRenderer");

 public:
  // Tiled draws stop at this many tiles (logged once); a larger size is a content mistake.
  static constexpr int kMaxTiles = 16384;

  static void Describe(TypeBuilder<SpriteRenderer>& b);

  Sprite* sprite() const { return _sprite.get(); }
  void SetSprite(Sprite* sprite) { _sprite = sprite; }

  Color color() const { return _color; }
  void SetColor(Color color) { _color = color; }
  bool flipX() const { return _flipX; }
  void SetFlipX(bool flip) { _flipX = flip; }
  bool flipY() const { return _flipY; }
  void SetFlipY(bool flip) { _flipY = flip; }

  SpriteDrawMode drawMode() const { return _drawMode; }
  void SetDrawMode(SpriteDrawMode mode) { _drawMode = mode; }
  // The drawn size in local units for Sliced and Tiled.
  Vec2 size() const { return _size; }
  void SetSize(Vec2 size) { _size = size; }

  SpriteMaskInteraction maskInteraction() const { return _maskInteraction; }
  void SetMaskInteraction(SpriteMaskInteraction interaction) { _maskInteraction = interaction; }

  Bounds bounds() const override;
  void Draw(DrawSink& sink) const override;

 private:
  Ref<Sprite> _sprite;
  Color _color = Color::white;
  bool _flipX = false;
  bool _flipY = false;
  SpriteDrawMode _drawMode = SpriteDrawMode::Simple;
  Vec2 _size = Vec2::one;
  SpriteMaskInteraction _maskInteraction = SpriteMaskInteraction::None;
};

}  // namespace engine
