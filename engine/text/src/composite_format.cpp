#include "engine/text/composite_format.h"

#include <charconv>
#include <initializer_list>

#include "engine/text/utf8.h"
#include "number_format.h"

namespace engine {

namespace {

// Large enough for any real use, small enough that a typo cannot ask for gigabytes.
constexpr int kMaxIndex = 999999;
constexpr int kMaxAlignment = 100000;

std::string ComponentsText(std::string_view prefix, std::initializer_list<float> components,
                           std::string_view format, std::string_view defaultFormat) {
  const std::string_view componentFormat = format.empty() ? defaultFormat : format;
  std::string out(prefix);
  out.push_back('(');
  bool first = true;
  for (const float component : components) {
    if (!first) out += ", ";
    first = false;
    out += detail::FormatFloating(component, componentFormat);
  }
  out.push_back(')');
  return out;
}

struct ValueFormatter {
  std::string_view format;

  std::string operator()(std::monostate) const { return {}; }
  std::string operator()(bool value) const { return value ? "True" : "False"; }
  std::string operator()(char value) const { return std::string(1, value); }
  std::string operator()(char32_t value) const {
    std::string out;
    AppendUtf8(out, value);
    return out;
  }
  std::string operator()(SignedInteger value) const { return detail::FormatInteger(value, format); }
  std::string operator()(UnsignedInteger value) const {
    return detail::FormatInteger(value, format);
  }
  std::string operator()(float value) const { return detail::FormatFloating(value, format); }
  std::string operator()(double value) const { return detail::FormatFloating(value, format); }
  std::string operator()(const std::string& value) const { return value; }
  std::string operator()(Vec2 v) const { return ComponentsText("", {v.x, v.y}, format, "F2"); }
  std::string operator()(Vec3 v) const { return ComponentsText("", {v.x, v.y, v.z}, format, "F2"); }
  std::string operator()(Vec4 v) const {
    return ComponentsText("", {v.x, v.y, v.z, v.w}, format, "F2");
  }
  std::string operator()(Quat q) const {
    return ComponentsText("", {q.x, q.y, q.z, q.w}, format, "F5");
  }
  std::string operator()(Color c) const {
    return ComponentsText("RGBA", {c.r, c.g, c.b, c.a}, format, "F3");
  }
};

// Reads the composite format one piece at a time.
class CompositeParser {
 public:
  CompositeParser(std::string_view format, std::span<const FormatArg> args)
      : format_(format), args_(args) {}

  std::string Run() {
    std::string out;
    out.reserve(format_.size() + 16 * args_.size());
    while (pos_ < format_.size()) {
      const char ch = format_[pos_];
      if (ch == '{' || ch == '}') {
        if (pos_ + 1 < format_.size() && format_[pos_ + 1] == ch) {
          out.push_back(ch);  // "{{" or "}}"
          pos_ += 2;
        } else if (ch == '}') {
          Fail("a '}' that closes nothing (write \"}}\" for a brace)");
        } else {
          ++pos_;
          AppendItem(out);
        }
      } else {
        const std::size_t next = format_.find_first_of("{}", pos_);
        const std::size_t end = next == std::string_view::npos ? format_.size() : next;
        out.append(format_.substr(pos_, end - pos_));
        pos_ = end;
      }
    }
    return out;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw FormatError("Malformed format \"" + std::string(format_) + "\" at " +
                      std::to_string(pos_) + ": " + what);
  }

  bool AtEnd() const { return pos_ >= format_.size(); }
  char Peek() const { return AtEnd() ? '\0' : format_[pos_]; }
  void SkipSpaces() {
    while (Peek() == ' ') ++pos_;
  }

  int ReadNumber(int limit, const char* what) {
    const std::size_t start = pos_;
    while (Peek() >= '0' && Peek() <= '9') ++pos_;
    if (pos_ == start) Fail(std::string("expected ") + what);
    if (pos_ - start > 7) Fail(std::string(what) + " is too large");
    int value = 0;
    std::from_chars(format_.data() + start, format_.data() + pos_, value);
    if (value > limit) Fail(std::string(what) + " is too large");
    return value;
  }

  // After the opening brace: index[,alignment][:format]}
  void AppendItem(std::string& out) {
    const int index = ReadNumber(kMaxIndex, "an argument index");
    SkipSpaces();
    int alignment = 0;
    if (Peek() == ',') {
      ++pos_;
      SkipSpaces();
      const bool left = Peek() == '-';
      if (left) ++pos_;
      alignment = ReadNumber(kMaxAlignment, "an alignment");
      if (left) alignment = -alignment;
      SkipSpaces();
    }
    std::string_view itemFormat;
    if (Peek() == ':') {
      const std::size_t start = ++pos_;
      while (!AtEnd() && Peek() != '}') {
        if (Peek() == '{') Fail("a '{' inside the format of an item");
        ++pos_;
      }
      itemFormat = format_.substr(start, pos_ - start);
    }
    if (Peek() != '}')
      Fail(AtEnd() ? "the item is not closed with '}'" : "unexpected character in the item");
    ++pos_;
    if (static_cast<std::size_t>(index) >= args_.size()) {
      Fail("index " + std::to_string(index) + " is out of range for " +
           std::to_string(args_.size()) + " argument(s)");
    }

    const std::string text = FormatValue(args_[static_cast<std::size_t>(index)], itemFormat);
    const std::size_t width = static_cast<std::size_t>(alignment < 0 ? -alignment : alignment);
    const std::size_t length = Utf16Length(text);
    const std::size_t padding = width > length ? width - length : 0;
    if (alignment > 0) out.append(padding, ' ');
    out += text;
    if (alignment < 0) out.append(padding, ' ');
  }

  std::string_view format_;
  std::span<const FormatArg> args_;
  std::size_t pos_ = 0;
};

}  // namespace

std::string FormatValue(const FormatArg& value, std::string_view format) {
  return std::visit(ValueFormatter{format}, value.value());
}

std::string CompositeFormat(std::string_view format, std::span<const FormatArg> args) {
  return CompositeParser(format, args).Run();
}

}  // namespace engine
