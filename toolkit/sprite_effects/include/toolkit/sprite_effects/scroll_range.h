#pragma once

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/log/log.h"
#include "framework/services/core/range_float.h"

namespace Zarn::Fx::Sprites::detail {

// The markers' span along one world axis (x or y). A missing marker, or two markers at the same
// coordinate, would turn every item's place into NaN for good: the scroll then holds still and
// says why once.
class ScrollRange {
 public:
  std::optional<Core::RangeFloat> Read(const engine::Ref<engine::Transform>& start,
                                       const engine::Ref<engine::Transform>& finish,
                                       float engine::Vec3::*axis, std::string_view owner) {
    if (!start || !finish) {
      ReportOnce(owner, "a start or finish marker is missing");
      return std::nullopt;
    }
    const Core::RangeFloat range(start->position().*axis, finish->position().*axis);
    if (!(std::fabs(range.max - range.min) > 0.0f)) {
      ReportOnce(owner, "the start and finish markers are at the same place");
      return std::nullopt;
    }
    return range;
  }

 private:
  void ReportOnce(std::string_view owner, std::string_view what) {
    if (_reported) return;
    _reported = true;
    engine::Log::Error(std::string(owner) + ": " + std::string(what) + "; the scroll holds still");
  }

  bool _reported = false;
};

}  // namespace Zarn::Fx::Sprites::detail
