#pragma once

#include <cstdint>

#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "engine/graphics/sprite.h"
#include "engine/ui/graphic.h"

namespace engine {

// Simple: the sprite stretched over the rect. Sliced: the sprite's borders keep their size and
// the middle stretches. Tiled: the sprite repeated at its own size from the lower-left corner.
// Filled: a part of the sprite, fillAmount of it, grown by fillMethod from fillOrigin.
enum class ImageType : std::uint8_t { Simple, Sliced, Tiled, Filled };
enum class FillMethod : std::uint8_t { Horizontal, Vertical, Radial360 };
// fillOrigin values: Horizontal Left = 0, Right = 1; Vertical Bottom = 0, Top = 1;
// Radial360 Bottom = 0, Right = 1, Top = 2, Left = 3.

// A sprite in the UI, tinted by its colour; without a sprite it is a plain rectangle of colour.
// A sprite of `pixelsPerUnit` 100 is one canvas unit per pixel (borders and tiles keep that
// size).
class Image : public Graphic {
  ENGINE_COMPONENT(Image, "Engine.UI.Image");

 public:
  // Tiles past this many are left out (logged).
  static constexpr int kMaxTiles = 10000;

  Image() = default;
  Image(const Image& other) = default;
  static void Describe(TypeBuilder<Image>& b);

  Sprite* sprite() const { return _sprite.get(); }
  void SetSprite(Sprite* sprite) { _sprite = Ref<Sprite>(sprite); }
  ImageType type() const { return _type; }
  void SetType(ImageType type) { _type = type; }
  FillMethod fillMethod() const { return _fillMethod; }
  void SetFillMethod(FillMethod method) { _fillMethod = method; }
  int fillOrigin() const { return _fillOrigin; }
  void SetFillOrigin(int origin) { _fillOrigin = origin; }
  // 0 to 1; content's values past either end read as that end, one that is not a number as 0.
  float fillAmount() const;
  void SetFillAmount(float amount);
  bool fillClockwise() const { return _fillClockwise; }
  void SetFillClockwise(bool clockwise) { _fillClockwise = clockwise; }
  // Simple and filled images keep the sprite's proportions inside the rect, centred.
  bool preserveAspect() const { return _preserveAspect; }
  void SetPreserveAspect(bool preserve) { _preserveAspect = preserve; }

  void Draw(UiDrawContext& draw) const override;

 private:
  // The rect the sprite fills, and its texture coordinates.
  Rect DrawnRect(const Rect& laidOut) const;
  Rect SpriteUv() const;
  void DrawSliced(UiDrawContext& draw, const Rect& area, const Rect& uv) const;
  void DrawTiled(UiDrawContext& draw, const Rect& area, const Rect& uv) const;
  void DrawFilled(UiDrawContext& draw, const Rect& area, const Rect& uv) const;
  void DrawRadial(UiDrawContext& draw, const Rect& area, const Rect& uv) const;

  Ref<Sprite> _sprite;
  ImageType _type = ImageType::Simple;
  FillMethod _fillMethod = FillMethod::Radial360;
  int _fillOrigin = 0;
  float _fillAmount = 1.0f;
  bool _fillClockwise = true;
  bool _preserveAspect = false;
};

}  // namespace engine
