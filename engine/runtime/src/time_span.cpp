#include "engine/runtime/time_span.h"

#include <cmath>

namespace engine {

TimeSpan TimeSpan::FromUnits(double value, std::int64_t ticks_per_unit) {
  return TimeSpan(std::llround(value * static_cast<double>(ticks_per_unit)));
}

}  // namespace engine
