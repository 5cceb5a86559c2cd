/*
 * Builds a sliced ribbon along a spline: five columns of vertices across the width, one row per
 * sample, plus a cap row at each end. Sprite borders are converted to world units, and the columns
 * are sampled over the same curve range. Rows are added from start to end, an order the grid
 * indices depend on.
 */
#include "toolkit/tracing/spline_sliced_mesh_builder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "engine/graphics/sprite.h"
#include "engine/math/mathf.h"
#include "engine/math/rect.h"
#include "engine/math/vec2.h"
#include "engine/math/vec4.h"
#include "toolkit/tracing/spline_mesh_cache.h"
#include "toolkit/tracing/sprite_uv_rect_extension.h"

namespace Zarn::Game::LearnWrite {

namespace {
// The ribbon lies in the spline's plane, seen from the camera's side.
constexpr engine::Vec3 kUp{0.0f, 0.0f, -1.0f};
}  // namespace

// Returns false only when the sample limit is exceeded; fewer than two points or no samples give
// true with an empty result.
bool SplineSlicedMeshBuilder::Build(const Splines::Core::ZarnSplineGeometry& spine,
                                    SplineMeshCache& result, const engine::Sprite& sprite,
                                    Core::RangeFloat curveRange, engine::Color color, float width,
                                    float spriteScale) {
  result.Clear();
  if (spine.count() < 2) return true;
  // Every segment gives detail + 1 samples, and two at least.
  const std::int64_t strokeSamples = static_cast<std::int64_t>(spine.segmentCount()) *
                                     std::max<std::int64_t>(std::int64_t{spine.detail()} + 1, 2);
  // Counted in 64 bits over the whole spline, not just curveRange. Ten segments at detail 9 give
  // 10 x 10 = 100 samples; detail 0 still counts 2 per segment.
  if (strokeSamples > kMaxSamples) return false;

  // Sprite measures in world units.
  const float ppu = sprite.pixelsPerUnit();
  const engine::Rect rect = sprite.rect();
  const engine::Vec4 border = sprite.border();  // left, bottom, right, top
  const engine::Rect uv = SpriteUVRectExtension::GetUVRect(sprite);
  const float h = width / 2.0f;
  // Borders are cut at the midline. With width 1, h is 0.5: a border of 0.2 puts its column at
  // 0.3, and one of 0.8 is cut to 0.5 and lies on the midline.
  const float topW = std::min(border.w * spriteScale / ppu, h);
  const float bottomW = std::min(border.y * spriteScale / ppu, h);
  const float spriteW = rect.width * spriteScale / ppu;
  const float spriteH = rect.height * spriteScale / ppu;
  const float startCap = border.x * spriteScale / ppu;
  const float endCap = border.z * spriteScale / ppu;

  // The five entries match the columns below, left to right. A cut border also shows less of its
  // texture, so it is not squeezed.
  _textureYCoords = {uv.yMax(), uv.yMax() - uv.height * topW / spriteH,
                     (uv.yMin() + uv.yMax()) / 2.0f, uv.yMin() + uv.height * bottomW / spriteH,
                     uv.yMin()};

  const std::int32_t detail = spine.detail();
  spine.GetDrawOffsetVertices(_leftVertices, kUp, curveRange, h, detail);
  spine.GetDrawOffsetVertices(_leftBorderVertices, kUp, curveRange, h - topW, detail);
  spine.GetDrawVertices(_midVertices, curveRange, detail);
  spine.GetDrawOffsetVertices(_rightBorderVertices, kUp, curveRange, -(h - bottomW), detail);
  spine.GetDrawOffsetVertices(_rightVertices, kUp, curveRange, -h, detail);
  const std::array<const std::vector<engine::Vec3>*, kColumns> columns = {
      &_leftVertices, &_leftBorderVertices, &_midVertices, &_rightBorderVertices, &_rightVertices};
  std::size_t m = _midVertices.size();
  for (const auto* column : columns) m = std::min(m, column->size());

  if (m == 0) return true;
  const auto addRow = [&](std::size_t sample, engine::Vec3 shift, float textureX) {
    for (int c = 0; c < kColumns; ++c) {
      result.AddVertex({(*columns[c])[sample] + shift, {textureX, _textureYCoords[c]}, color});
    }
  };

  const engine::Vec3 startTangent = spine.GetPointInfo(curveRange.min).tangent.normalized();
  addRow(0, startTangent * -startCap, uv.xMin());

  // Scale and pixels per unit cancel out: borders of 25 on a sprite 100 wide put x0 a quarter in
  // and leave a span of half the width.
  const float x0 = uv.xMin() + uv.width * startCap / spriteW;
  const float span = (uv.xMax() - uv.width * endCap / spriteW) - x0;
  const float last = static_cast<float>(m - 1);
  for (std::size_t i = 0; i < m; ++i) {
    // A single sample has last 0 and takes the start of the span instead of dividing by zero.
    const float along = last > 0.0f ? static_cast<float>(i) / last : 0.0f;
    addRow(i, {}, x0 + span * engine::Mathf::Clamp01(along));
  }

  const engine::Vec3 endTangent = spine.GetPointInfo(curveRange.max).tangent.normalized();
  addRow(m - 1, endTangent * endCap, uv.xMax());

  result.BuildGridIndices(kColumns, static_cast<std::int32_t>(m + 2));
  return true;
}

}  // namespace Zarn::Game::LearnWrite
