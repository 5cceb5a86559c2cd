#pragma once

#include <cstdint>
#include <string_view>

namespace Zarn::Core::StringExtension {

// At most maxLength UTF-16 code units of str, never splitting a character: one that needs two
// units is left out whole when only one unit is left. Empty text comes back as it is for any
// maxLength; a negative maxLength on other text throws std::out_of_range. The result views into
// str.
std::string_view Truncate(std::string_view str, std::int32_t maxLength);

}  // namespace Zarn::Core::StringExtension
