#pragma once

#include <span>
#include <vector>

#include "engine/core/component_type.h"
#include "engine/graphics/renderer.h"
#include "engine/math/color.h"
#include "engine/math/vec3.h"
#include "engine/reflect/type_builder.h"

namespace engine {

// A strip through a list of points, widening and changing colour from start to end by the
// distance travelled along it. The strip lies in the x-y plane of the space its points are in
// (it faces cameras looking along z); at each inner point it turns along the mean of its two
// segments, without mitring. Texture u runs from 0 to 1 along the line, v across it.
class LineRenderer : public Renderer {
  ENGINE_COMPONENT(LineRenderer, "Engine.LineRenderer");

 public:
  static void Describe(TypeBuilder<LineRenderer>& b);

  int positionCount() const { return static_cast<int>(positions_.size()); }
  // Growing adds points at the origin; shrinking drops the last ones.
  void SetPositionCount(int count);
  Vec3 GetPosition(int index) const;
  // An index outside the list is ignored.
  void SetPosition(int index, Vec3 position);
  void SetPositions(std::span<const Vec3> positions);
  const std::vector<Vec3>& positions() const { return positions_; }

  // World points, or points in the object's space.
  bool useWorldSpace() const { return useWorldSpace_; }
  void SetUseWorldSpace(bool world) { useWorldSpace_ = world; }
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }

  float startWidth() const { return startWidth_; }
  void SetStartWidth(float width) { startWidth_ = width; }
  float endWidth() const { return endWidth_; }
  void SetEndWidth(float width) { endWidth_ = width; }
  float widthMultiplier() const { return widthMultiplier_; }
  void SetWidthMultiplier(float multiplier) { widthMultiplier_ = multiplier; }
  Color startColor() const { return startColor_; }
  void SetStartColor(Color color) { startColor_ = color; }
  Color endColor() const { return endColor_; }
  void SetEndColor(Color color) { endColor_ = color; }

  Bounds bounds() const override;
  void Draw(DrawSink& sink) const override;

 private:
  std::vector<Vec3> WorldPoints() const;

  std::vector<Vec3> positions_{Vec3::zero, Vec3(0, 0, 1)};
  bool useWorldSpace_ = true;
  bool loop_ = false;
  float startWidth_ = 1.0f;
  float endWidth_ = 1.0f;
  float widthMultiplier_ = 1.0f;
  Color startColor_ = Color::white;
  Color endColor_ = Color::white;
};

// The strip through world points with widths and colours interpolated from start to end by
// the distance travelled (shared by lines and trails).
void DrawStrip(DrawSink& sink, const Material& material, std::span<const Vec3> points,
               float startWidth, float endWidth, Color startColor, Color endColor);

}  // namespace engine
