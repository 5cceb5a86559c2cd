#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace engine::detail {

// The UTF-8 text of a file's bytes, read by their byte-order mark: UTF-8 (mark skipped), UTF-16
// and UTF-32 in either byte order (converted, bad units become U+FFFD); no mark means UTF-8.
std::string DecodeTextWithByteOrderMark(std::span<const std::uint8_t> bytes);

}  // namespace engine::detail
