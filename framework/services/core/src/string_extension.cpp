/*
 * Shortens text to a length limit; empty text is returned before the limit is examined, so even a
 * negative limit passes with it.
 */
#include "framework/services/core/string_extension.h"

#include <stdexcept>

#include "engine/text/utf8.h"

namespace Zarn::Core::StringExtension {

std::string_view Truncate(std::string_view str, std::int32_t maxLength) {
  if (str.empty()) {
    return str;
  }
  if (maxLength < 0) {
    throw std::out_of_range("Truncate: maxLength must not be negative");
  }
  return engine::TruncateUtf16(str, static_cast<std::size_t>(maxLength));
}

}  // namespace Zarn::Core::StringExtension
