/*
 * Runs a light along a row of dots by advancing a phase by velocity times frame time and mapping
 * it to a dot index. Awake collects the dots that AfterUpdate then indexes. When the index
 * changes, the dot being left fades out and the one reached fades in.
 */
#include "toolkit/tracing/spline_path_points_blink_animation.h"

#include <cmath>
#include <cstddef>
#include <string>

#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "engine/reflect/type_builder.h"
#include "spline_path_index.h"

namespace Zarn::Game::LearnWrite {

void SplinePathPointsBlinkAnimation::Describe(
    engine::TypeBuilder<SplinePathPointsBlinkAnimation>& b) {
  b.name(std::string(kEngineTypeName))
      .field("_pointsParent", &SplinePathPointsBlinkAnimation::_pointsParent)
      .field("_velocity", &SplinePathPointsBlinkAnimation::_velocity);
}

void SplinePathPointsBlinkAnimation::Awake() {
  if (!_pointsParent) _pointsParent = &transform();
  _points.clear();
  for (SplinePathSimplePoint* point :
       _pointsParent->GetComponentsInChildren<SplinePathSimplePoint>()) {
    _points.emplace_back(point);
  }
}

void SplinePathPointsBlinkAnimation::AfterUpdate() {
  if (_points.empty()) return;
  // Wrapped into [0, 1) for either direction, so a light run backwards stays on the row.
  const float advanced = _amount + _velocity * static_cast<float>(engine::Time::deltaTime());
  // A NaN or infinite step restarts the light at 0; a NaN kept in _amount would spoil every later
  // sum.
  _amount = std::isfinite(advanced) ? engine::Mathf::Repeat(advanced, 1.0f) : 0.0f;
  const std::int32_t k = detail::DotIndex(_amount, _points.size());
  // Fades start only on a change of dot, not again in each frame spent on it.
  if (k == _eqIndex) return;
  const auto count = static_cast<std::int32_t>(_points.size());
  if (_lastIndex < count) {
    if (SplinePathSimplePoint* leaving = _points[static_cast<std::size_t>(_lastIndex)].get()) {
      leaving->BlinkOff();
    }
  }
  if (SplinePathSimplePoint* reached = _points[static_cast<std::size_t>(k)].get()) {
    reached->BlinkOn();
  }
  _lastIndex = k;
  _eqIndex = k;
}

}  // namespace Zarn::Game::LearnWrite
