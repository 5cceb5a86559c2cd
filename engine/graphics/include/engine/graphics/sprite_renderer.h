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

  Sprite* sprite() const { return sprite_.get(); }
  void SetSprite(Sprite* sprite) { sprite_ = sprite; }

  Color color() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  bool flipX() const { return flipX_; }
  void SetFlipX(bool flip) { flipX_ = flip; }
  bool flipY() const { return flipY_; }
  void SetFlipY(bool flip) { flipY_ = flip; }

  SpriteDrawMode drawMode() const { return drawMode_; }
  void SetDrawMode(SpriteDrawMode mode) { drawMode_ = mode; }
  // The drawn size in local units for Sliced and Tiled.
  Vec2 size() const { return size_; }
  void SetSize(Vec2 size) { size_ = size; }

  SpriteMaskInteraction maskInteraction() const { return maskInteraction_; }
  void SetMaskInteraction(SpriteMaskInteraction interaction) { maskInteraction_ = interaction; }

  Bounds bounds() const override;
  void Draw(DrawSink& sink) const override;

 private:
  Ref<Sprite> sprite_;
  Color color_ = Color::white;
  bool flipX_ = false;
  bool flipY_ = false;
  SpriteDrawMode drawMode_ = SpriteDrawMode::Simple;
  Vec2 size_ = Vec2::one;
  SpriteMaskInteraction maskInteraction_ = SpriteMaskInteraction::None;
};

}  // namespace engine
