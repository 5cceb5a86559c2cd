/*
 * Converts a fractional count of units to ticks, rounding halves away from zero.
 */
#include "engine/runtime/time_span.h"

#include <cmath>

namespace engine {

TimeSpan TimeSpan::FromUnits(double value, std::int64_t ticksPerUnit) {
  return TimeSpan(std::llround(value * static_cast<double>(ticksPerUnit)));
}

}  // namespace engine
