#pragma once

// Right-to-left text for a renderer that lays characters out left to right, one after another.
//
// FixRightToLeft takes text in logical order (as written in a translation table) and gives it in
// the order it is drawn in: Arabic letters take their joined forms (ICU's shaping into
// presentation forms), then each line is reordered by the Unicode bidirectional algorithm
// (ICU's), right to left as the paragraph direction, with brackets mirrored. Numbers and runs
// of left-to-right words keep their own order inside the line.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

struct RightToLeftOptions {
  // > 0: lines are first broken at spaces (or inside a longer word) so that none has more
  // code points than this.
  int maxLineLength = 0;
  // false: runs of digits are reversed too, for renderers that want every character mirrored.
  bool keepNumbers = true;
};

// Longer texts are returned unchanged.
inline constexpr std::size_t kMaxRightToLeftBytes = 1u << 20;

std::string FixRightToLeft(std::string_view text, const RightToLeftOptions& options = {});

}  // namespace engine
