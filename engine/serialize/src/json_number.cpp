/*
 * Converts between float and double by way of the shortest decimal text, so the digits carry over
 * rather than the binary value.
 */
#include "json_number.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace engine::detail {

double FloatAsShortestDouble(float value) {
  // Infinity and NaN have no decimal digits to carry over, so they are only widened.
  if (!std::isfinite(value)) {
    return static_cast<double>(value);
  }
  char text[64];
  const auto written = std::to_chars(text, text + sizeof text, value);
  double result = 0.0;
  std::from_chars(text, written.ptr, result);
  return result;
}

std::optional<float> DoubleToFloat(double value) {
  if (!std::isfinite(value)) {
    return std::nullopt;
  }
  char text[64];
  const auto written = std::to_chars(text, text + sizeof text, value);
  float result = 0.0f;
  const auto parsed = std::from_chars(text, written.ptr, result);
  // A number such as 1e300 fails here with an out-of-range error.
  if (parsed.ec != std::errc{} || !std::isfinite(result)) {
    return std::nullopt;
  }
  return result;
}

}  // namespace engine::detail
