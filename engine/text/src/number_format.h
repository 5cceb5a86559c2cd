#pragma once

// Number formatting behind CompositeFormat: standard formats ("F2", "X8", ...)
// and custom patterns ("#,##0.00").

#include <string>
#include <string_view>

#include "decimal_number.h"
#include "engine/text/format_arg.h"

namespace engine::detail {

std::string FormatInteger(SignedInteger value, std::string_view format);
std::string FormatInteger(UnsignedInteger value, std::string_view format);
std::string FormatFloating(float value, std::string_view format);
std::string FormatFloating(double value, std::string_view format);

// Lays out `number` with a custom pattern; rounding to the pattern happens here.
std::string FormatCustom(const DecimalNumber& number, std::string_view format);

}  // namespace engine::detail
