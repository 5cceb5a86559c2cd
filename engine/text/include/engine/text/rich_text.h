#pragma once

// Rich text: the few tags that labels understand, split into runs of one style.
//
//   <color=#RRGGBB> or <color=#RRGGBBAA> ... </color>   the run's colour (replaces the label's)
//   <b> ... </b>                                        bold
//   <i> ... </i>                                        italic
//   <size=n> ... </size>                                font size n (0 < n <= kMaxSize)
//
// Tag names are case-insensitive, hexadecimal digits too. Tags nest; a closing tag ends the
// innermost open tag of its kind. Anything else between '<' and '>' (an unknown name, a bad
// value, a closing tag with nothing of its kind open, a '<' without '>') is ordinary text, so
// no text is ever lost to the parser.

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"

namespace engine {

struct RichTextStyle {
  Color color = Color::white;
  bool bold = false;
  bool italic = false;
  float size = 0.0f;  // 0: the label's own size

  bool operator==(const RichTextStyle&) const = default;
};

struct RichTextRun {
  std::string text;
  RichTextStyle style;

  bool operator==(const RichTextRun&) const = default;
};

class RichText {
 public:
  static constexpr float kMaxSize = 4096.0f;

  // The runs of `text` in order, starting from `base`; neighbouring runs of one style are joined
  // and empty runs are left out.
  static std::vector<RichTextRun> Parse(std::string_view text, const RichTextStyle& base = {});
  // The text without the tags Parse understands.
  static std::string StripTags(std::string_view text);
};

}  // namespace engine
