#include "engine/text/text_case.h"

#include <cstdint>

#include "engine/text/utf8.h"

namespace engine {

namespace {

bool IsOdd(char32_t c) { return (c & 1U) != 0; }
bool InRange(char32_t c, char32_t first, char32_t last) { return c >= first && c <= last; }

// Blocks where a capital letter is followed by its small letter
// (U+0100 'Ā', U+0101 'ā', ...); capitals sit on even or on odd code points.
struct AlternatingBlock {
  char32_t first;
  char32_t last;
  bool capitalIsEven;
};

constexpr AlternatingBlock kAlternatingBlocks[] = {
    {0x0100, 0x012F, true}, {0x0132, 0x0137, true},  {0x0139, 0x0148, false},
    {0x014A, 0x0177, true}, {0x0179, 0x017E, false}, {0x0460, 0x0481, true},
    {0x048A, 0x04BF, true}, {0x04C1, 0x04CE, false}, {0x04D0, 0x052F, true},
};

const AlternatingBlock* FindBlock(char32_t c) {
  for (const AlternatingBlock& block : kAlternatingBlocks) {
    if (InRange(c, block.first, block.last)) return &block;
  }
  return nullptr;
}

template <typename MapCodePoint>
std::string MapUtf8(std::string_view utf8, MapCodePoint map) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t offset = 0; offset < utf8.size();) {
    const Utf8Decoded decoded = DecodeUtf8(utf8, offset);
    if (decoded.valid) {
      AppendUtf8(out, map(decoded.codePoint));
    } else {
      out.append(utf8.substr(offset, decoded.length));
    }
    offset += decoded.length;
  }
  return out;
}

// Comparison key of one code point in UTF-16 unit order: the first unit in
// the high half, the second (for a surrogate pair) in the low half.
std::uint32_t Utf16Key(char32_t c) {
  if (c < 0x10000) return static_cast<std::uint32_t>(c) << 16;
  const char32_t v = c - 0x10000;
  return ((0xD800U + (v >> 10)) << 16) | (0xDC00U + (v & 0x3FF));
}

template <typename MapCodePoint>
int CompareUtf16Order(std::string_view a, std::string_view b, MapCodePoint map) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    const Utf8Decoded ca = DecodeUtf8(a, i);
    const Utf8Decoded cb = DecodeUtf8(b, j);
    const std::uint32_t ka = Utf16Key(map(ca.codePoint));
    const std::uint32_t kb = Utf16Key(map(cb.codePoint));
    if (ka != kb) return ka < kb ? -1 : 1;
    i += ca.length;
    j += cb.length;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

}  // namespace

char32_t ToUpperInvariant(char32_t c) {
  if (c < 0x80) return InRange(c, 'a', 'z') ? c - 0x20 : c;
  if (InRange(c, 0xE0, 0xFE) && c != 0xF7) return c - 0x20;
  if (c == 0xFF) return 0x178;
  if (c == 0x17F) return 'S';  // long s
  if (InRange(c, 0x430, 0x44F)) return c - 0x20;
  if (InRange(c, 0x450, 0x45F)) return c - 0x50;
  if (c == 0x4CF) return 0x4C0;
  if (const AlternatingBlock* block = FindBlock(c)) {
    const bool isSmall = IsOdd(c) == block->capitalIsEven;
    return isSmall ? c - 1 : c;
  }
  return c;
}

char32_t ToLowerInvariant(char32_t c) {
  if (c < 0x80) return InRange(c, 'A', 'Z') ? c + 0x20 : c;
  if (InRange(c, 0xC0, 0xDE) && c != 0xD7) return c + 0x20;
  if (c == 0x178) return 0xFF;
  if (InRange(c, 0x410, 0x42F)) return c + 0x20;
  if (InRange(c, 0x400, 0x40F)) return c + 0x50;
  if (c == 0x4C0) return 0x4CF;
  if (const AlternatingBlock* block = FindBlock(c)) {
    const bool isCapital = IsOdd(c) != block->capitalIsEven;
    return isCapital ? c + 1 : c;  // every block ends with a small letter
  }
  return c;
}

std::string ToUpperInvariant(std::string_view utf8) {
  return MapUtf8(utf8, [](char32_t c) { return ToUpperInvariant(c); });
}

std::string ToLowerInvariant(std::string_view utf8) {
  return MapUtf8(utf8, [](char32_t c) { return ToLowerInvariant(c); });
}

std::string ToUpperAscii(std::string_view text) {
  std::string out(text);
  for (char& ch : out) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  }
  return out;
}

std::string ToLowerAscii(std::string_view text) {
  std::string out(text);
  for (char& ch : out) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  return out;
}

int CompareOrdinal(std::string_view a, std::string_view b) {
  return CompareUtf16Order(a, b, [](char32_t c) { return c; });
}

int CompareOrdinalIgnoreCase(std::string_view a, std::string_view b) {
  return CompareUtf16Order(a, b, [](char32_t c) { return ToUpperInvariant(c); });
}

bool EqualsOrdinalIgnoreCase(std::string_view a, std::string_view b) {
  return CompareOrdinalIgnoreCase(a, b) == 0;
}

}  // namespace engine
