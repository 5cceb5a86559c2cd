#include "text_decoding.h"

namespace engine::detail {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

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
  std::string out;
  out.reserve(bytes.size());
  auto unitAt = [&](std::size_t i) -> char32_t {
    return bigEndian ? static_cast<char32_t>(bytes[i] << 8 | bytes[i + 1])
                     : static_cast<char32_t>(bytes[i + 1] << 8 | bytes[i]);
  };
  std::size_t i = 0;
  for (; i + 1 < bytes.size(); i += 2) {
    const char32_t unit = unitAt(i);
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < bytes.size()) {
      const char32_t low = unitAt(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
        continue;
      }
    }
    AppendUtf8(out, unit >= 0xD800 && unit <= 0xDFFF ? kReplacement : unit);
  }
  if (i < bytes.size()) {
    AppendUtf8(out, kReplacement);  // an odd byte at the end
  }
  return out;
}

std::string DecodeUtf32(std::span<const std::uint8_t> bytes, bool bigEndian) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  for (; i + 3 < bytes.size(); i += 4) {
    const char32_t unit = bigEndian ? static_cast<char32_t>(bytes[i]) << 24 |
                                          static_cast<char32_t>(bytes[i + 1]) << 16 |
                                          static_cast<char32_t>(bytes[i + 2]) << 8 | bytes[i + 3]
                                    : static_cast<char32_t>(bytes[i + 3]) << 24 |
                                          static_cast<char32_t>(bytes[i + 2]) << 16 |
                                          static_cast<char32_t>(bytes[i + 1]) << 8 | bytes[i];
    const bool valid = unit <= 0x10FFFF && !(unit >= 0xD800 && unit <= 0xDFFF);
    AppendUtf8(out, valid ? unit : kReplacement);
  }
  if (i < bytes.size()) {
    AppendUtf8(out, kReplacement);
  }
  return out;
}

}  // namespace

void AppendUtf8(std::string& out, char32_t codePoint) {
  if (codePoint < 0x80) {
    out.push_back(static_cast<char>(codePoint));
  } else if (codePoint < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else if (codePoint < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  }
}

std::string DecodeTextWithByteOrderMark(std::span<const std::uint8_t> bytes) {
  // UTF-32 LE first: its mark begins with the UTF-16 LE mark.
  if (StartsWith(bytes, {0xFF, 0xFE, 0x00, 0x00})) {
    return DecodeUtf32(bytes.subspan(4), false);
  }
  if (StartsWith(bytes, {0x00, 0x00, 0xFE, 0xFF})) {
    return DecodeUtf32(bytes.subspan(4), true);
  }
  if (StartsWith(bytes, {0xEF, 0xBB, 0xBF})) {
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
