/*
 * Reveals a row of dots as an animated amount grows. Awake stores each dot's scale and hides it;
 * AfterUpdate turns the amount into a dot index and restores the scales up to it.
 */
#include "toolkit/tracing/spline_path_point_builder_amount.h"

#include <cstddef>
#include <string>

#include "engine/reflect/type_builder.h"
#include "framework/services/core/transform_extension.h"
#include "spline_path_index.h"

namespace Zarn::Game::LearnWrite {

void SplinePathPointBuilderAmount::Describe(engine::TypeBuilder<SplinePathPointBuilderAmount>& b) {
  b.name(std::string(kEngineTypeName))
      .field("_amount", &SplinePathPointBuilderAmount::_amount)
      .field("_pointParent", &SplinePathPointBuilderAmount::_pointParent);
}

void SplinePathPointBuilderAmount::Awake() {
  if (!_pointParent) _pointParent = &transform();
  std::vector<engine::Transform*> children;
  Core::TransformExtension::GetChilds(*_pointParent, children);
  _points.clear();
  _points.reserve(children.size());
  for (engine::Transform* child : children) {
    // The scale must be saved before it is zeroed, or the dot could never be shown again.
    _points.push_back({child->localScale(), child});
    child->SetLocalScale(engine::Vec3());
  }
}

void SplinePathPointBuilderAmount::AfterUpdate() {
  const std::int32_t k = detail::DotIndex(_amount, _points.size());
  if (k == _eqIndex) return;
  // The lower index is remembered, so a later rise restores some dots twice, which changes
  // nothing.
  if (k < _eqIndex) {
    _eqIndex = k;
    return;
  }
  // Indices outside the row (a row without dots) are skipped.
  const auto count = static_cast<std::int32_t>(_points.size());
  // With 5 dots, a first amount of 0.5 gives k = 2 and shows dots 0 to 2; 0.9 then gives 4 and
  // shows the rest.
  for (std::int32_t i = _eqIndex < 0 ? 0 : _eqIndex; i <= k && i < count; ++i) {
    const Point& point = _points[static_cast<std::size_t>(i)];
    if (engine::Transform* dot = point.pointTransform.get()) dot->SetLocalScale(point.initScale);
  }
  _eqIndex = k;
}

}  // namespace Zarn::Game::LearnWrite
