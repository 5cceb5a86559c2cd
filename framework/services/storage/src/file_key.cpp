/*
 * Accepts a key only when it is one plain path component, so that joining it to a folder stays
 * inside that folder.
 */
#include "framework/services/storage/file_key.h"

#include <algorithm>

namespace Zarn::Storage {

bool IsPlainFileKey(std::string_view key) {
  if (key.empty() || key == "." || key == "..") return false;
  return std::none_of(key.begin(), key.end(), [](char c) {
    // Unsigned, so bytes from 0x80 up, as in UTF-8 names, do not count as control characters.
    const auto byte = static_cast<unsigned char>(c);
    return c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F;
  });
}

}  // namespace Zarn::Storage
