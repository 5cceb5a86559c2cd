#pragma once

#include <optional>

namespace engine::detail {

// The double whose shortest text equals the float's shortest text, so 0.1f is written 0.1
// rather than 0.10000000149011612, and 1.0f is written 1.0.
double FloatAsShortestDouble(float value);

// The float a JSON number stands for, rounded once from its shortest text (going through the
// double directly would round twice). Empty when the number is outside the float range.
std::optional<float> DoubleToFloat(double value);

}  // namespace engine::detail
