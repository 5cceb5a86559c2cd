/*
 * Converts raw bytes to UTF-8 by testing for the known byte-order marks in turn. The first match
 * picks the decoder, which gets the bytes after the mark; the order of the tests matters where one
 * mark begins with another.
 */
#include "text_decoding.h"

#include <string_view>

#include "engine/text/utf8.h"

namespace engine::detail {

namespace {

// Input shorter than the mark is no match, so empty input falls through to the plain copy.
bool StartsWith(std::span<const std::uint8_t> bytes, std::initializer_list<std::uint8_t> mark) {
  if (bytes.size() < mark.size()) {
    return false;
  }
  std::size_t i = 0;
  for (const std::uint8_t byte : mark) {
    if (bytes[i++] != byte) {
      return false;
    }
  }
  return true;
}

std::string DecodeUtf16(std::span<const std::uint8_t> bytes, bool bigEndian) {
  std::u16string units;
  units.reserve(bytes.size() / 2);
  // Reads whole pairs only. The bytes 41 00 give U+0041 in little-endian order and U+4100 in
  // big-endian order.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    units.push_back(bigEndian ? static_cast<char16_t>(bytes[i] << 8 | bytes[i + 1])
                              : static_cast<char16_t>(bytes[i + 1] << 8 | bytes[i]));
  }
  std::string out = FromUtf16(units);  // lone surrogates become U+FFFD
  if (bytes.size() % 2 != 0) {
    AppendUtf8(out, kReplacementCharacter);  // an odd byte at the end
  }
  return out;
}

std::string DecodeUtf32(std::span<const std::uint8_t> bytes, bool bigEndian) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  for (; i + 3 < bytes.size(); i += 4) {
    // Each byte is widened before the shift, as a promoted int could overflow its sign bit at 24.
    const char32_t unit = bigEndian ? static_cast<char32_t>(bytes[i]) << 24 |
                                          static_cast<char32_t>(bytes[i + 1]) << 16 |
                                          static_cast<char32_t>(bytes[i + 2]) << 8 | bytes[i + 3]
                                    : static_cast<char32_t>(bytes[i + 3]) << 24 |
                                          static_cast<char32_t>(bytes[i + 2]) << 16 |
                                          static_cast<char32_t>(bytes[i + 1]) << 8 | bytes[i];
    AppendUtf8(out, unit);  // surrogates and values past U+10FFFF become U+FFFD
  }
  // The loop leaves i at the first incomplete unit: of 6 bytes it decodes 4, and the remaining 2
  // become a single U+FFFD.
  if (i < bytes.size()) {
    AppendUtf8(out, kReplacementCharacter);
  }
  return out;
}

}  // namespace

std::string DecodeTextWithByteOrderMark(std::span<const std::uint8_t> bytes) {
  // UTF-32 LE first: its mark begins with the UTF-16 LE mark.
  if (StartsWith(bytes, {0xFF, 0xFE, 0x00, 0x00})) {
    return DecodeUtf32(bytes.subspan(4), false);
  }
  if (StartsWith(bytes, {0x00, 0x00, 0xFE, 0xFF})) {
    return DecodeUtf32(bytes.subspan(4), true);
  }
  if (StartsWith(bytes, {0xEF, 0xBB, 0xBF})) {
    // UTF-8 is copied without a check, so malformed sequences pass through unchanged, as they do
    // without a mark.
    bytes = bytes.subspan(3);
    return std::string(bytes.begin(), bytes.end());
  }
  if (StartsWith(bytes, {0xFF, 0xFE})) {
    return DecodeUtf16(bytes.subspan(2), false);
  }
  if (StartsWith(bytes, {0xFE, 0xFF})) {
    return DecodeUtf16(bytes.subspan(2), true);
  }
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace engine::detail
