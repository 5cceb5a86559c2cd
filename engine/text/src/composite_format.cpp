/*
 * Fills numbered items such as {0,8:F2} in a format string with argument values. CompositeParser
 * walks the string once with a single position, copying literal text and handing each item to
 * AppendItem, which formats its argument through FormatValue and pads it. Malformed input ends in
 * a FormatError that names the position, and no partial text is returned. The parser holds views,
 * so the format and arguments must outlive the call.
 */
#include "engine/text/composite_format.h"

#include <charconv>
#include <initializer_list>

#include "engine/text/utf8.h"
#include "number_format.h"

namespace engine {

namespace {

// Large enough for any real use, small enough that a typo cannot ask for gigabytes.
constexpr int kMaxIndex = 999999;
// Bounds the padding one item can add, as AppendItem appends that many spaces at most.
constexpr int kMaxAlignment = 100000;

std::string ComponentsText(std::string_view prefix, std::initializer_list<float> components,
                           std::string_view format, std::string_view defaultFormat) {
  // One format serves every component; the default applies when the item gives none.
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

// Visitor with one overload for each kind of value. The empty value, booleans, characters and
// strings ignore the format.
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
      : _format(format), _args(args) {}

  std::string Run() {
    std::string out;
    out.reserve(_format.size() + 16 * _args.size());
    while (_pos < _format.size()) {
      const char ch = _format[_pos];
      if (ch == '{' || ch == '}') {
        // Doubled braces are tested first, so "{{{0}}}" reads as a literal brace, the item {0} and
        // another literal brace.
        if (_pos + 1 < _format.size() && _format[_pos + 1] == ch) {
          out.push_back(ch);  // "{{" or "}}"
          _pos += 2;
        } else if (ch == '}') {
          Fail("a '}' that closes nothing (write \"}}\" for a brace)");
        } else {
          ++_pos;
          AppendItem(out);
        }
      } else {
        // Copies the whole stretch up to the next brace. Both braces are ASCII, so the cut cannot
        // fall inside a multi-byte UTF-8 character.
        const std::size_t next = _format.find_first_of("{}", _pos);
        const std::size_t end = next == std::string_view::npos ? _format.size() : next;
        out.append(_format.substr(_pos, end - _pos));
        _pos = end;
      }
    }
    return out;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw FormatError("Malformed format \"" + std::string(_format) + "\" at " +
                      std::to_string(_pos) + ": " + what);
  }

  bool AtEnd() const { return _pos >= _format.size(); }
  // The '\0' at the end matches no digit, space or delimiter, so the scanning loops stop there
  // without a bounds check of their own.
  char Peek() const { return AtEnd() ? '\0' : _format[_pos]; }
  void SkipSpaces() {
    while (Peek() == ' ') ++_pos;
  }

  int ReadNumber(int limit, const char* what) {
    const std::size_t start = _pos;
    while (Peek() >= '0' && Peek() <= '9') ++_pos;
    if (_pos == start) Fail(std::string("expected ") + what);
    // Seven digits fit an int, so the conversion below cannot overflow. Leading zeros count too:
    // "00000001" is refused although its value is 1.
    if (_pos - start > 7) Fail(std::string(what) + " is too large");
    int value = 0;
    std::from_chars(_format.data() + start, _format.data() + _pos, value);
    if (value > limit) Fail(std::string(what) + " is too large");
    return value;
  }

  // After the opening brace: index[,alignment][:format]}
  void AppendItem(std::string& out) {
    const int index = ReadNumber(kMaxIndex, "an argument index");
    SkipSpaces();
    int alignment = 0;
    if (Peek() == ',') {
      ++_pos;
      SkipSpaces();
      // The sign is read apart from the digits, so the limit applies to the width on either side.
      const bool left = Peek() == '-';
      if (left) ++_pos;
      alignment = ReadNumber(kMaxAlignment, "an alignment");
      if (left) alignment = -alignment;
      SkipSpaces();
    }
    std::string_view itemFormat;
    if (Peek() == ':') {
      const std::size_t start = ++_pos;
      // The format runs to the first '}', so it cannot contain a brace. AtEnd is tested as well
      // because Peek's '\0' differs from '}' and the loop would not stop.
      while (!AtEnd() && Peek() != '}') {
        if (Peek() == '{') Fail("a '{' inside the format of an item");
        ++_pos;
      }
      itemFormat = _format.substr(start, _pos - start);
    }
    if (Peek() != '}')
      Fail(AtEnd() ? "the item is not closed with '}'" : "unexpected character in the item");
    ++_pos;
    // Checked once the item has been read to its end, so a syntax error is reported before a bad
    // index. With no arguments every index fails here.
    if (static_cast<std::size_t>(index) >= _args.size()) {
      Fail("index " + std::to_string(index) + " is out of range for " +
           std::to_string(_args.size()) + " argument(s)");
    }

    const std::string text = FormatValue(_args[static_cast<std::size_t>(index)], itemFormat);
    const std::size_t width = static_cast<std::size_t>(alignment < 0 ? -alignment : alignment);
    // The width counts UTF-16 units, not bytes, so "é" takes one column although it is two bytes
    // long. For "abc", an alignment of 6 puts three spaces before it and -6 puts them after; a
    // text longer than the width is not cut.
    const std::size_t length = Utf16Length(text);
    const std::size_t padding = width > length ? width - length : 0;
    if (alignment > 0) out.append(padding, ' ');
    out += text;
    if (alignment < 0) out.append(padding, ' ');
  }

  std::string_view _format;
  std::span<const FormatArg> _args;
  std::size_t _pos = 0;
};

}  // namespace

std::string FormatValue(const FormatArg& value, std::string_view format) {
  return std::visit(ValueFormatter{format}, value.value());
}

std::string CompositeFormat(std::string_view format, std::span<const FormatArg> args) {
  // The parser's position is not reset, so each call makes a new one.
  return CompositeParser(format, args).Run();
}

}  // namespace engine
