/*
 * Splits text with color, bold, italic and size tags into runs of one style each. Parse looks for
 * "<...>" candidates, ParseTag recognises them, and StyleStack tracks which are open. When a tag
 * is accepted, the text before it is stored with the old style and the new style takes over.
 * Anything not accepted stays in the text as written. Each kind has its own stack, so tags may
 * close in any order, and a tag left open holds to the end.
 */
#include "engine/text/rich_text.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <optional>

namespace engine {

namespace {

enum class TagKind { Color, Bold, Italic, Size };
// Sizes the array that TagKind values index, so it must match the number of enumerators.
constexpr std::size_t kTagKinds = 4;

// The color and size members carry meaning only in an opening tag of that kind; a closing tag uses
// its kind alone.
struct Tag {
  TagKind kind = TagKind::Bold;
  bool closing = false;
  Color color = Color::white;
  float size = 0.0f;
};

Tag Opening(TagKind kind) {
  Tag tag;
  tag.kind = kind;
  return tag;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = Lower(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// "#RRGGBB" or "#RRGGBBAA".
std::optional<Color> ParseHexColor(std::string_view value) {
  if (value.size() != 7 && value.size() != 9) return std::nullopt;
  if (value[0] != '#') return std::nullopt;
  // Alpha starts opaque, which is what the six-digit form keeps: "#FF8000" gives 255, 128, 0, 255.
  std::uint8_t channels[4] = {0, 0, 0, 255};
  for (std::size_t i = 0; i + 1 < value.size(); i += 2) {
    const int high = HexDigit(value[i + 1]);
    const int low = HexDigit(value[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    channels[i / 2] = static_cast<std::uint8_t>(high * 16 + low);
  }
  return Color(Color32(channels[0], channels[1], channels[2], channels[3]));
}

std::optional<float> ParseSize(std::string_view value) {
  float size = 0.0f;
  const auto [end, error] =
      std::from_chars(value.data(), value.data() + value.size(), size, std::chars_format::fixed);
  // The whole value must be used up, so "12px" is refused, and so is "1e2", because fixed form
  // stops at the 'e'.
  if (error != std::errc() || end != value.data() + value.size()) return std::nullopt;
  // Written as a negated range so that NaN, which std::from_chars can read, fails as well.
  if (!(size > 0.0f && size <= RichText::kMaxSize)) return std::nullopt;
  return size;
}

// The tag inside "<...>", or none when it is not one of ours.
std::optional<Tag> ParseTag(std::string_view inside) {
  Tag tag;
  if (!inside.empty() && inside.front() == '/') {
    tag.closing = true;
    inside.remove_prefix(1);
    if (EqualsIgnoreCase(inside, "color"))
      tag.kind = TagKind::Color;
    else if (EqualsIgnoreCase(inside, "b"))
      tag.kind = TagKind::Bold;
    else if (EqualsIgnoreCase(inside, "i"))
      tag.kind = TagKind::Italic;
    else if (EqualsIgnoreCase(inside, "size"))
      tag.kind = TagKind::Size;
    else
      return std::nullopt;
    return tag;
  }
  // The name must match in full apart from case: "<b >" and "<b=1>" are not tags and remain text.
  if (EqualsIgnoreCase(inside, "b")) return Opening(TagKind::Bold);
  if (EqualsIgnoreCase(inside, "i")) return Opening(TagKind::Italic);
  const std::size_t equals = inside.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  const std::string_view name = inside.substr(0, equals);
  const std::string_view value = inside.substr(equals + 1);
  if (EqualsIgnoreCase(name, "color")) {
    const std::optional<Color> color = ParseHexColor(value);
    if (!color) return std::nullopt;
    tag.kind = TagKind::Color;
    tag.color = *color;
    return tag;
  }
  if (EqualsIgnoreCase(name, "size")) {
    const std::optional<float> size = ParseSize(value);
    if (!size) return std::nullopt;
    tag.kind = TagKind::Size;
    tag.size = *size;
    return tag;
  }
  return std::nullopt;
}

// The open tags of each kind, innermost last. Only the innermost of a kind shapes the style,
// so opening and closing a tag costs the same however many are open.
class StyleStack {
 public:
  explicit StyleStack(const RichTextStyle& base) : _base(base) {}

  // A closing tag removes the innermost open tag of its own kind and leaves other kinds alone.
  // False tells Parse to keep the tag as text.
  bool Apply(const Tag& tag) {
    std::vector<Tag>& open = _open[static_cast<std::size_t>(tag.kind)];
    if (!tag.closing) {
      open.push_back(tag);
      return true;
    }
    if (open.empty()) return false;  // nothing of its kind is open: the text stays
    open.pop_back();
    return true;
  }

  // Starts from the base each time, so closing a tag brings back the outer tag's value or the
  // base's. Tags can only add bold and italic: "</b>" does not undo a bold base.
  RichTextStyle Current() const {
    RichTextStyle style = _base;
    if (const Tag* color = Innermost(TagKind::Color)) style.color = color->color;
    if (Innermost(TagKind::Bold) != nullptr) style.bold = true;
    if (Innermost(TagKind::Italic) != nullptr) style.italic = true;
    if (const Tag* size = Innermost(TagKind::Size)) style.size = size->size;
    return style;
  }

 private:
  // The pointer leads into the stack's vector, so it holds only until the next Apply.
  const Tag* Innermost(TagKind kind) const {
    const std::vector<Tag>& open = _open[static_cast<std::size_t>(kind)];
    return open.empty() ? nullptr : &open.back();
  }

  RichTextStyle _base;
  std::array<std::vector<Tag>, kTagKinds> _open;
};

// Joins neighbours of equal style, so "a<b></b>b" ends up as the single run "ab".
void Append(std::vector<RichTextRun>& runs, std::string_view text, const RichTextStyle& style) {
  if (text.empty()) return;
  if (!runs.empty() && runs.back().style == style) {
    runs.back().text.append(text);
  } else {
    runs.push_back({std::string(text), style});
  }
}

}  // namespace

std::vector<RichTextRun> RichText::Parse(std::string_view text, const RichTextStyle& base) {
  std::vector<RichTextRun> runs;
  StyleStack stack(base);
  RichTextStyle style = base;
  // Start of the text not yet stored in a run. It moves only past accepted tags, which is how
  // refused ones stay in the output.
  std::size_t plainStart = 0;
  std::size_t at = 0;
  // The first '>' after the current '<'; kept while the search moves on inside it, so text full
  // of '<' is read once rather than to its end from every one of them.
  std::size_t close = 0;
  while ((at = text.find('<', at)) != std::string_view::npos) {
    if (close <= at) close = text.find('>', at + 1);
    if (close == std::string_view::npos) break;
    // A '<' inside the candidate starts a candidate of its own ("<<b>").
    const std::size_t inner = text.find('<', at + 1);
    // When no '<' follows, inner is npos, the largest value, and the test fails as it should.
    if (inner < close) {
      at = inner;
      continue;
    }
    const std::optional<Tag> tag = ParseTag(text.substr(at + 1, close - at - 1));
    if (!tag || !stack.Apply(*tag)) {
      // The candidate holds no further '<', so skipping all of it misses no tag.
      at = close + 1;
      continue;
    }
    // Must come before the style changes, since this text precedes the tag.
    Append(runs, text.substr(plainStart, at - plainStart), style);
    style = stack.Current();
    plainStart = close + 1;
    at = close + 1;
  }
  Append(runs, text.substr(plainStart), style);
  return runs;
}

// Goes through Parse, so exactly the tags it accepts disappear; unknown tags and a lone '<'
// remain.
std::string RichText::StripTags(std::string_view text) {
  std::string plain;
  plain.reserve(text.size());
  for (const RichTextRun& run : Parse(text)) plain.append(run.text);
  return plain;
}

}  // namespace engine
