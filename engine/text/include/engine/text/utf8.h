#pragma once

// UTF-8 and UTF-16 helpers, on ICU's code unit macros. Text in the engine is UTF-8; the lengths
// and limits that game code counts (text field limits, truncation, padding) are in UTF-16 code
// units, so those are measured here without converting the string. Everything here reads any
// bytes: an invalid byte stands for one U+FFFD.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

struct Utf8Decoded {
  char32_t codePoint = 0;  // kReplacementCharacter when !valid
  std::size_t length = 0;  // bytes consumed: 1..4; 1 for an invalid byte
  bool valid = false;
};

// Decodes the code point that starts at `offset` (which must be < text.size()).
// Overlong forms, surrogates, values above U+10FFFF and truncated sequences are
// invalid and consume one byte, so decoding always makes progress.
Utf8Decoded DecodeUtf8(std::string_view text, std::size_t offset);

// Appends the UTF-8 form of a code point; surrogates and values above
// U+10FFFF are written as U+FFFD.
void AppendUtf8(std::string& out, char32_t codePoint);

bool IsValidUtf8(std::string_view text);

// UTF-16 code units of the text: 2 for code points above U+FFFF, 1 otherwise.
// Each invalid byte counts as one unit (it would decode to U+FFFD).
std::size_t Utf16Length(std::string_view utf8);

// The longest prefix of at most maxUnits UTF-16 code units that ends on a code
// point boundary (a character needing two units is left out whole when only
// one unit is left). The result views into utf8.
std::string_view TruncateUtf16(std::string_view utf8, std::size_t maxUnits);

// The UTF-16 form of the text; each invalid byte becomes one U+FFFD, so the result has
// Utf16Length(utf8) units.
std::u16string ToUtf16(std::string_view utf8);
// The UTF-8 form of UTF-16 units; a lone surrogate becomes U+FFFD.
std::string FromUtf16(std::u16string_view utf16);

// One byte per code point: ASCII stays, every other code point (and every
// invalid byte) becomes '?'.
std::vector<std::uint8_t> ToAsciiBytes(std::string_view utf8);

}  // namespace engine
