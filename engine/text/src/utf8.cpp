#include "engine/text/utf8.h"

namespace engine {

namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

Utf8Decoded DecodeUtf8(std::string_view text, std::size_t offset) {
  const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(text[offset + i]); };
  const unsigned char lead = byteAt(0);
  const Utf8Decoded invalid{kReplacementCharacter, 1, false};
  if (lead < 0x80) return {lead, 1, true};

  std::size_t length = 0;
  char32_t codePoint = 0;
  char32_t smallest = 0;  // anything below this is an overlong form
  if ((lead & 0xE0) == 0xC0) {
    length = 2, codePoint = lead & 0x1F, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, codePoint = lead & 0x0F, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, codePoint = lead & 0x07, smallest = 0x10000;
  } else {
    return invalid;
  }
  if (text.size() - offset < length) return invalid;
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned char byte = byteAt(i);
    if (!IsContinuation(byte)) return invalid;
    codePoint = (codePoint << 6) | (byte & 0x3F);
  }
  if (codePoint < smallest || codePoint > 0x10FFFF ||
      (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
    return invalid;
  }
  return {codePoint, length, true};
}

void AppendUtf8(std::string& out, char32_t codePoint) {
  if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
    codePoint = kReplacementCharacter;
  const auto put = [&out](char32_t byte) { out.push_back(static_cast<char>(byte)); };
  if (codePoint < 0x80) {
    put(codePoint);
  } else if (codePoint < 0x800) {
    put(0xC0 | (codePoint >> 6));
    put(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    put(0xE0 | (codePoint >> 12));
    put(0x80 | ((codePoint >> 6) & 0x3F));
    put(0x80 | (codePoint & 0x3F));
  } else {
    put(0xF0 | (codePoint >> 18));
    put(0x80 | ((codePoint >> 12) & 0x3F));
    put(0x80 | ((codePoint >> 6) & 0x3F));
    put(0x80 | (codePoint & 0x3F));
  }
}

bool IsValidUtf8(std::string_view text) {
  for (std::size_t offset = 0; offset < text.size();) {
    const Utf8Decoded decoded = DecodeUtf8(text, offset);
    if (!decoded.valid) return false;
    offset += decoded.length;
  }
  return true;
}

std::size_t Utf16Length(std::string_view utf8) {
  std::size_t units = 0;
  for (std::size_t offset = 0; offset < utf8.size();) {
    const Utf8Decoded decoded = DecodeUtf8(utf8, offset);
    units += decoded.codePoint > 0xFFFF ? 2 : 1;
    offset += decoded.length;
  }
  return units;
}

std::string_view TruncateUtf16(std::string_view utf8, std::size_t maxUnits) {
  std::size_t units = 0;
  std::size_t offset = 0;
  while (offset < utf8.size()) {
    const Utf8Decoded decoded = DecodeUtf8(utf8, offset);
    const std::size_t needed = decoded.codePoint > 0xFFFF ? 2 : 1;
    if (units + needed > maxUnits) break;
    units += needed;
    offset += decoded.length;
  }
  return utf8.substr(0, offset);
}

std::vector<std::uint8_t> ToAsciiBytes(std::string_view utf8) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(utf8.size());
  for (std::size_t offset = 0; offset < utf8.size();) {
    const Utf8Decoded decoded = DecodeUtf8(utf8, offset);
    bytes.push_back(decoded.valid && decoded.codePoint < 0x80
                        ? static_cast<std::uint8_t>(decoded.codePoint)
                        : static_cast<std::uint8_t>('?'));
    offset += decoded.length;
  }
  return bytes;
}

}  // namespace engine
