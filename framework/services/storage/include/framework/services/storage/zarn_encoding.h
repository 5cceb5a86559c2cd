#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Zarn::Storage {

class ZarnEncoding {
 public:
  // UTF-8 without byte-order mark.
  static std::vector<std::uint8_t> StringToBytes(std::string_view str);
  // UTF-8; a leading byte-order mark is skipped.
  static std::string BytesToString(std::span<const std::uint8_t> bytes);
};

}  // namespace Zarn::Storage
