#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vec3.h"
#include "framework/services/core/range_float.h"
#include "toolkit/splines/spline_geometry.h"

namespace engine {
class Sprite;
}  // namespace engine

namespace Zarn::Game::LearnWrite {

class SplineMeshCache;

// Lays a nine-slice sprite along a range of a spline as a ribbon: five polylines across (the two
// edges, the two inner border lines and the centre line), one row of vertices per sample of the
// range, and a start and an end cap row made by the sprite's left and right borders. The
// sprite's middle is stretched over the samples evenly by sample index. A ribbon of m samples has
// 5 × (m + 2) vertices and 8 × (m + 1) triangles. The polylines are kept between builds, so a
// rebuild allocates nothing once they have grown to the largest ribbon.
class SplineSlicedMeshBuilder {
 public:
  static constexpr int kColumns = 5;
  // The most samples a stroke may have over its whole length (segments x (detail + 1), two a
  // segment at least): letter strokes have a few hundred, and a ribbon has five vertices a sample.
  // A range within [0, 1] samples no more than the whole stroke.
  static constexpr std::int64_t kMaxSamples = 131072;

  // Clears `result` and fills it; a spline of fewer than two points leaves it empty. A stroke of
  // more than kMaxSamples samples is refused: `result` is left empty and the call returns false.
  bool Build(const Splines::Core::ZarnSplineGeometry& spine, SplineMeshCache& result,
             const engine::Sprite& sprite, Core::RangeFloat curveRange, engine::Color color,
             float width, float spriteScale);

 private:
  std::vector<engine::Vec3> _leftVertices;
  std::vector<engine::Vec3> _rightVertices;
  std::vector<engine::Vec3> _leftBorderVertices;
  std::vector<engine::Vec3> _rightBorderVertices;
  std::vector<engine::Vec3> _midVertices;
  std::array<float, kColumns> _textureYCoords{};
};

}  // namespace Zarn::Game::LearnWrite
