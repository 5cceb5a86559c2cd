#include "engine/text/text_case.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <cstdint>

#include "engine/text/utf8.h"

namespace engine {

namespace {

// The two letters of the Turkish i pair that the invariant rules leave alone: dotless 'ı' has
// no capital and dotted 'İ' no small letter of its own outside Turkish and Azeri.
constexpr char32_t kDotlessSmallI = 0x0131;
constexpr char32_t kDottedCapitalI = 0x0130;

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

// Comparison key of one code point in UTF-16 unit order: the first unit in the high half, the
// second (for a surrogate pair) in the low half.
std::uint32_t Utf16Key(char32_t c) {
  const auto codePoint = static_cast<UChar32>(c);
  if (U16_LENGTH(codePoint) == 1) return static_cast<std::uint32_t>(c) << 16;
  return (static_cast<std::uint32_t>(U16_LEAD(codePoint)) << 16) |
         static_cast<std::uint32_t>(U16_TRAIL(codePoint));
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
  if (c == kDotlessSmallI) return c;
  return static_cast<char32_t>(u_toupper(static_cast<UChar32>(c)));
}

char32_t ToLowerInvariant(char32_t c) {
  if (c == kDottedCapitalI) return c;
  return static_cast<char32_t>(u_tolower(static_cast<UChar32>(c)));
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
