/*
 * Converts text between UTF-8, UTF-16 and ASCII bytes, and measures, cuts or validates UTF-8. The
 * functions that read UTF-8 step through it with DecodeUtf8, adding the returned length to their
 * offset; that length is at least 1, so the loops end on broken input too. A broken byte is read
 * as U+FFFD. AppendUtf8 is the matching encoder, and nothing is kept between calls.
 */
#include "engine/text/utf8.h"

#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>

namespace engine {

namespace {

// Surrogates lie inside the numeric range up to U+10FFFF but have no UTF-8 form, hence the second
// test.
bool IsScalarValue(char32_t codePoint) {
  return codePoint <= 0x10FFFF && !(codePoint >= 0xD800 && codePoint <= 0xDFFF);
}

}  // namespace

// The offset must be below text.size(), as U8_NEXT reads the first byte before it looks at the
// length.
Utf8Decoded DecodeUtf8(std::string_view text, std::size_t offset) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data() + offset);
  // Four bytes is the longest sequence, and taking the minimum before the cast keeps the value in
  // range for a text of any size.
  const auto available = static_cast<std::int32_t>(std::min<std::size_t>(4, text.size() - offset));
  std::int32_t consumed = 0;
  UChar32 codePoint = 0;
  U8_NEXT(bytes, consumed, available, codePoint);
  // ICU refuses overlong forms, surrogates, values above U+10FFFF and cut sequences. It would
  // swallow the longest broken prefix; here a broken sequence costs one byte, so the bytes after
  // the first bad one are read again on their own.
  if (codePoint < 0) return {kReplacementCharacter, 1, false};
  return {static_cast<char32_t>(codePoint), static_cast<std::size_t>(consumed), true};
}

void AppendUtf8(std::string& out, char32_t codePoint) {
  // U8_APPEND_UNSAFE does not check its input, so the replacement has to come first.
  if (!IsScalarValue(codePoint)) codePoint = kReplacementCharacter;
  std::uint8_t bytes[U8_MAX_LENGTH];
  std::int32_t length = 0;
  U8_APPEND_UNSAFE(bytes, length, static_cast<UChar32>(codePoint));
  out.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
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
    units += static_cast<std::size_t>(U16_LENGTH(static_cast<UChar32>(decoded.codePoint)));
    offset += decoded.length;
  }
  return units;
}

// The result is a view into the caller's bytes and must not outlive them. Broken bytes count as
// one unit each and stay in the result unchanged.
std::string_view TruncateUtf16(std::string_view utf8, std::size_t maxUnits) {
  std::size_t units = 0;
  std::size_t offset = 0;
  while (offset < utf8.size()) {
    const Utf8Decoded decoded = DecodeUtf8(utf8, offset);
    const auto needed =
        static_cast<std::size_t>(U16_LENGTH(static_cast<UChar32>(decoded.codePoint)));
    if (units + needed > maxUnits) break;
    units += needed;
    offset += decoded.length;
  }
  return utf8.substr(0, offset);
}

std::u16string ToUtf16(std::string_view utf8) {
  std::u16string out;
  // Enough for the whole result: no sequence gives more units than it has bytes (four bytes give
  // two units, a broken byte gives one).
  out.reserve(utf8.size());
  for (std::size_t offset = 0; offset < utf8.size();) {
    const Utf8Decoded decoded = DecodeUtf8(utf8, offset);
    const auto codePoint = static_cast<UChar32>(decoded.codePoint);
    if (U16_LENGTH(codePoint) == 1) {
      out.push_back(static_cast<char16_t>(codePoint));
    } else {
      out.push_back(static_cast<char16_t>(U16_LEAD(codePoint)));
      out.push_back(static_cast<char16_t>(U16_TRAIL(codePoint)));
    }
    offset += decoded.length;
  }
  return out;
}

std::string FromUtf16(std::u16string_view utf16) {
  std::string out;
  // Only a lower bound, since each unit gives at least one byte; 'Ж' takes two, so the string may
  // still grow.
  out.reserve(utf16.size());
  const auto* units = reinterpret_cast<const UChar*>(utf16.data());
  std::size_t i = 0;
  while (i < utf16.size()) {
    // One code point at a time: a pair, a single unit, or a lone surrogate (U+FFFD).
    UChar32 codePoint = units[i++];
    // The bounds test must come before units[i] is read. When no trail follows, that next unit is
    // not consumed and is read on its own in the next round.
    if (U16_IS_LEAD(codePoint) && i < utf16.size() && U16_IS_TRAIL(units[i])) {
      codePoint = U16_GET_SUPPLEMENTARY(codePoint, units[i]);
      ++i;
    }
    AppendUtf8(
        out, U_IS_SURROGATE(codePoint) ? kReplacementCharacter : static_cast<char32_t>(codePoint));
  }
  return out;
}

// Gives one byte per decoded code point, not per UTF-16 unit, so an emoji becomes a single '?'.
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
