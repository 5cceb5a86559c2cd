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

  int positionCount() const { return static_cast<int>(_positions.size()); }
  // Growing adds points at the origin; shrinking drops the last ones.
  void SetPositionCount(int count);
  Vec3 GetPosition(int index) const;
  // An index outside the list is ignored.
  void SetPosition(int index, Vec3 position);
  void SetPositions(std::span<const Vec3> positions);
  const std::vector<Vec3>& positions() const { return _positions; }

  // World points, or points in the object's space.
  bool useWorldSpace() const { return _useWorldSpace; }
  void SetUseWorldSpace(bool world) { _useWorldSpace = world; }
  bool loop() const { return _loop; }
  void SetLoop(bool loop) { _loop = loop; }

  float startWidth() const { return _startWidth; }
  void SetStartWidth(float width) { _startWidth = width; }
  float endWidth() const { return _endWidth; }
  void SetEndWidth(float width) { _endWidth = width; }
  float widthMultiplier() const { return _widthMultiplier; }
  void SetWidthMultiplier(float multiplier) { _widthMultiplier = multiplier; }
  Color startColor() const { return _startColor; }
  void SetStartColor(Color color) { _startColor = color; }
  Color endColor() const { return _endColor; }
  void SetEndColor(Color color) { _endColor = color; }

  Bounds bounds() const override;
  void Draw(DrawSink& sink) const override;

 private:
  std::vector<Vec3> WorldPoints() const;

  std::vector<Vec3> _positions{Vec3::zero, Vec3(0, 0, 1)};
  bool _useWorldSpace = true;
  bool _loop = false;
  float _startWidth = 1.0f;
  float _endWidth = 1.0f;
  float _widthMultiplier = 1.0f;
  Color _startColor = Color::white;
  Color _endColor = Color::white;
};

// The strip through world points with widths and colours interpolated from start to end by
// the distance travelled (shared by lines and trails).
void DrawStrip(DrawSink& sink, const Material& material, std::span<const Vec3> points,
               float startWidth, float endWidth, Color startColor, Color endColor);

}  // namespace engine
