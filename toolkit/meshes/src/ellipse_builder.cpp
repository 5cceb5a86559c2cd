/*
 * Lays out a ring as columns of four vertices, transparent at the inner and outer edges and in
 * full colour between, then joins neighbouring columns with three bands of triangles. The caller
 * must set the builder's index base first.
 */
#include "toolkit/meshes/ellipse_builder.h"

#include <cmath>
#include <cstddef>

#include "toolkit/meshes/mesh_builder.h"

namespace ZarnGeometry::Core::MeshBuilders {

using engine::Vec2;
using engine::Vec3;

namespace {
constexpr float kRingPi = 3.1415927f;
constexpr auto kRings = static_cast<std::size_t>(EllipseBuilder::smoothCount);
}  // namespace

void EllipseBuilder::Build(MeshBuilder& builder, Vec3 center, Vec2 r, float thickness, float smooth,
                           std::int32_t segmentsCount) {
  if (segmentsCount < 1) return;
  // With thickness 2 and smooth 0.5, hard is 0.5 and soft is 1: the rings lie at r - 1, r - 0.5, r
  // + 0.5 and r + 1.
  const float hard = thickness * (1.0f - smooth) / 2.0f;
  const float soft = thickness / 2.0f;
  _radii = {r - Vec2(soft, soft), r - Vec2(hard, hard), r + Vec2(hard, hard), r + Vec2(soft, soft)};
  const engine::Color faded = builder.color.WithAlpha(0.0f);
  _colors = {faded, builder.color, builder.color, faded};

  for (std::int32_t i = 0; i <= segmentsCount; ++i) {
    const float u = static_cast<float>(i) / static_cast<float>(segmentsCount);
    if (i < segmentsCount) {
      const float angle = u * kRingPi * 2.0f;
      const float cos = std::cos(angle);
      const float sin = std::sin(angle);
      for (std::size_t k = 0; k < kRings; ++k) {
        _points[k] = {center.x + _radii[k].x * cos, center.y + _radii[k].y * sin, center.z};
      }
      // Kept for the closing column, since the sine of a float full turn is not exactly 0. That
      // column still needs its own vertices, as its u is 1.
      if (i == 0) _startPoints = _points;
    } else {
      _points = _startPoints;
    }
    _uvs = {Vec2(u, 0.0f), Vec2(u, smooth / 2.0f), Vec2(u, 1.0f - smooth / 2.0f), Vec2(u, 1.0f)};
    for (std::size_t k = 0; k < kRings; ++k)
      builder.vertexBuilder.Add(_points[k], _uvs[k], _colors[k]);
  }

  for (std::int32_t band = 0; band < smoothCount - 1; ++band) {
    for (std::int32_t s = 0; s < segmentsCount; ++s) {
      // Band 1 of segment 2 has e = 9 and gives (9, 10, 14) and (9, 14, 13).
      const std::int32_t e = smoothCount * s + band;
      builder.indexBuilder.Add(e, e + 1, e + 5).Add(e, e + 5, e + 4);
    }
  }
}

}  // namespace ZarnGeometry::Core::MeshBuilders
