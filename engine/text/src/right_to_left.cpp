/*
 * Converts text from logical (typing) order into visual order, line by line. The order of steps
 * matters: letters are shaped while their logical neighbours are still beside them, lines are
 * broken while the first words still come first, and only then is each line reordered. Wrapping
 * therefore counts code points of the shaped text. When ICU reports a failure, the step concerned
 * returns its input unchanged.
 */
#include "engine/text/right_to_left.h"

#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/ushape.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/text/utf8.h"

namespace engine {

namespace {

struct BidiCloser {
  void operator()(UBiDi* bidi) const { ubidi_close(bidi); }
};
using BidiPtr = std::unique_ptr<UBiDi, BidiCloser>;

// Arabic letters in the forms they take beside their neighbours.
std::u16string Shape(const std::u16string& text) {
  if (text.empty()) return text;
  const auto length = static_cast<std::int32_t>(text.size());
  const auto* source = reinterpret_cast<const UChar*>(text.data());
  const std::uint32_t options = U_SHAPE_LETTERS_SHAPE | U_SHAPE_TEXT_DIRECTION_LOGICAL;
  UErrorCode status = U_ZERO_ERROR;
  // This first call has no buffer and only asks for the length. ICU reports that as an overflow
  // error, so the check below lets that one failure pass.
  const std::int32_t needed = u_shapeArabic(source, length, nullptr, 0, options, &status);
  if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return text;
  std::u16string shaped(static_cast<std::size_t>(needed), u'\0');
  // ICU functions return at once if the status already holds an error, so the expected overflow
  // must be cleared.
  status = U_ZERO_ERROR;
  u_shapeArabic(source, length, reinterpret_cast<UChar*>(shaped.data()), needed, options, &status);
  return U_SUCCESS(status) ? shaped : text;
}

// Lines of at most `maxLength` code points, broken after the last space that fits (the space
// is dropped) or, for a longer word, inside it.
std::vector<std::u16string> BreakLines(const std::u16string& text, int maxLength) {
  std::vector<std::u16string> lines;
  std::u16string current;
  int currentLength = 0;
  std::size_t lastSpace = std::u16string::npos;
  const auto push = [&] {
    lines.push_back(std::move(current));
    // A moved-from string has unspecified content; clear makes it surely empty.
    current.clear();
    currentLength = 0;
    lastSpace = std::u16string::npos;
  };
  for (std::size_t i = 0; i < text.size();) {
    std::size_t next = i;
    UChar32 codePoint = 0;
    // Reads a surrogate pair as one code point, so a break never splits it. currentLength counts
    // code points, while lastSpace and i count UTF-16 units.
    U16_NEXT(text.data(), next, text.size(), codePoint);
    if (codePoint == u'\n') {
      push();
      i = next;
      continue;
    }
    // Checked before the code point is added, so a line can fill up exactly; a limit of zero or
    // less turns wrapping off. With a limit of 5, "ab cde" is full at "ab cd"; the 'e' then sends
    // out "ab" and carries "cd" over.
    if (maxLength > 0 && currentLength == maxLength) {
      if (codePoint == u' ') {  // the break falls on a space: it goes
        push();
        i = next;
        continue;
      }
      if (lastSpace != std::u16string::npos) {
        std::u16string rest = current.substr(lastSpace + 1);
        current.resize(lastSpace);
        push();
        current = std::move(rest);
        // push set the count to zero, so the carried-over part is counted again. It holds no
        // space, as the break was at the last one, so lastSpace rightly stays unset.
        for (std::size_t j = 0; j < current.size(); ++currentLength) {
          U16_FWD_1(current.data(), j, current.size());
        }
      } else {
        push();
      }
    }
    if (codePoint == u' ') lastSpace = current.size();
    current.append(text, i, next - i);
    ++currentLength;
    i = next;
  }
  // Runs even when nothing is pending, so empty text gives one empty line and a final newline is
  // kept.
  lines.push_back(std::move(current));
  return lines;
}

std::u16string Reorder(const std::u16string& line) {
  if (line.empty()) return line;
  UErrorCode status = U_ZERO_ERROR;
  BidiPtr bidi(ubidi_open());
  if (!bidi) return line;
  const auto length = static_cast<std::int32_t>(line.size());
  // The paragraph direction is fixed as right-to-left, even for a line that begins with Latin
  // letters.
  ubidi_setPara(bidi.get(), reinterpret_cast<const UChar*>(line.data()), length, UBIDI_RTL, nullptr,
                &status);
  if (U_FAILURE(status)) return line;
  std::u16string visual(line.size() + 8, u'\0');
  // Mirroring swaps paired characters such as brackets, which would otherwise face the wrong way
  // after reordering.
  const std::uint16_t options = UBIDI_DO_MIRRORING | UBIDI_REMOVE_BIDI_CONTROLS;
  const std::int32_t written =
      ubidi_writeReordered(bidi.get(), reinterpret_cast<UChar*>(visual.data()),
                           static_cast<std::int32_t>(visual.size()), options, &status);
  if (U_FAILURE(status)) return line;
  visual.resize(static_cast<std::size_t>(written));
  return visual;
}

// Each unbroken run of digits is reversed on its own and separators stay in place: "12.5" becomes
// "21.5".
void ReverseDigitRuns(std::u16string& line) {
  const auto isDigit = [](char16_t unit) { return u_isdigit(unit) != 0; };
  for (auto at = line.begin(); at != line.end();) {
    if (!isDigit(*at)) {
      ++at;
      continue;
    }
    const auto end = std::find_if_not(at, line.end(), isDigit);
    std::reverse(at, end);
    at = end;
  }
}

}  // namespace

std::string FixRightToLeft(std::string_view text, const RightToLeftOptions& options) {
  // Text over the limit, counted in UTF-8 bytes, comes back unchanged, without shaping or
  // wrapping.
  if (text.size() > kMaxRightToLeftBytes) return std::string(text);
  const std::u16string shaped = Shape(ToUtf16(text));
  std::u16string fixed;
  fixed.reserve(shaped.size());
  bool first = true;
  for (const std::u16string& line : BreakLines(shaped, options.maxLineLength)) {
    // Newlines go between lines only; a wrapped line and an original line break look the same in
    // the result.
    if (!first) fixed.push_back(u'\n');
    first = false;
    std::u16string visual = Reorder(line);
    if (!options.keepNumbers) ReverseDigitRuns(visual);
    fixed.append(visual);
  }
  return FromUtf16(fixed);
}

}  // namespace engine
