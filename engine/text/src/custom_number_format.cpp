// Custom numeric patterns such as "#,##0.00", "00", "0.##%" or "0;(0);zero".

#include <climits>
#include <vector>

#include "engine/text/format_error.h"
#include "number_format.h"

namespace engine::detail {

namespace {

// Index just past a quoted literal that starts at `open`, or the end of the
// text when the quote is never closed.
std::size_t SkipQuoted(std::string_view text, std::size_t open) {
  const std::size_t close = text.find(text[open], open + 1);
  return close == std::string_view::npos ? text.size() : close + 1;
}

// Up to three ';'-separated sections; separators inside quotes or after a
// backslash do not count.
std::vector<std::string_view> SplitSections(std::string_view format) {
  std::vector<std::string_view> sections;
  std::size_t start = 0;
  for (std::size_t i = 0; i < format.size();) {
    const char ch = format[i];
    if (ch == '\\') {
      i += 2;
    } else if (ch == '\'' || ch == '"') {
      i = SkipQuoted(format, i);
    } else if (ch == ';') {
      sections.push_back(format.substr(start, i - start));
      start = ++i;
      if (sections.size() == 2) break;  // the third section runs to the end
    } else {
      ++i;
    }
  }
  sections.push_back(format.substr(std::min(start, format.size())));
  return sections;
}

// What a section asks for, counted in digit placeholders ('0' and '#').
struct SectionLayout {
  int placeholders = 0;     // all placeholders
  int pointPosition = -1;   // placeholders before the decimal point
  int firstZero = INT_MAX;  // index of the first '0'
  int afterLastZero = 0;    // index just past the last '0'
  bool grouping = false;    // ',' between placeholders before the point
  int scaleAdjust = 0;      // +2 per '%', -3 per ',' right before the point

  int minIntegerDigits() const { return firstZero < pointPosition ? pointPosition - firstZero : 0; }
  int minFractionDigits() const {
    return afterLastZero > pointPosition ? afterLastZero - pointPosition : 0;
  }
  int maxFractionDigits() const { return placeholders - pointPosition; }
};

bool StartsExponent(std::string_view section, std::size_t i) {
  std::size_t next = i + 1;
  if (next < section.size() && (section[next] == '+' || section[next] == '-')) ++next;
  return next < section.size() && section[next] == '0';
}

SectionLayout Analyse(std::string_view section) {
  SectionLayout layout;
  int commaPosition = -1;  // placeholder count at the last run of commas
  int commaCount = 0;
  for (std::size_t i = 0; i < section.size(); ++i) {
    const char ch = section[i];
    switch (ch) {
      case '#':
        ++layout.placeholders;
        break;
      case '0':
        if (layout.firstZero == INT_MAX) layout.firstZero = layout.placeholders;
        ++layout.placeholders;
        layout.afterLastZero = layout.placeholders;
        break;
      case '.':
        if (layout.pointPosition < 0) layout.pointPosition = layout.placeholders;
        break;
      case ',':
        if (layout.placeholders > 0 && layout.pointPosition < 0) {
          if (commaPosition >= 0) {
            if (commaPosition == layout.placeholders) {
              ++commaCount;
              break;
            }
            layout.grouping = true;
          }
          commaPosition = layout.placeholders;
          commaCount = 1;
        }
        break;
      case '%':
        layout.scaleAdjust += 2;
        break;
      case '\\':
        ++i;
        break;
      case '\'':
      case '"':
        i = SkipQuoted(section, i) - 1;
        break;
      case 'E':
      case 'e':
        if (StartsExponent(section, i)) {
          throw FormatError("Scientific notation in the custom format \"" + std::string(section) +
                            "\" is not supported; use the E format");
        }
        break;
      default:
        break;
    }
  }
  if (layout.pointPosition < 0) layout.pointPosition = layout.placeholders;
  if (commaPosition >= 0) {
    // Commas right before the point divide by 1000 each; elsewhere they group.
    if (commaPosition == layout.pointPosition) {
      layout.scaleAdjust -= 3 * commaCount;
    } else {
      layout.grouping = true;
    }
  }
  return layout;
}

DecimalNumber RoundForSection(DecimalNumber number, const SectionLayout& layout) {
  if (!number.isZero()) number.scale += layout.scaleAdjust;
  RoundToDecimals(number, layout.maxFractionDigits());
  return number;
}

std::string Render(const DecimalNumber& number, std::string_view section,
                   const SectionLayout& layout, bool writeSign) {
  std::string integer = IntegerDigits(number);
  const int minInteger = layout.minIntegerDigits();
  if (static_cast<int>(integer.size()) < minInteger) {
    integer.insert(0, static_cast<std::size_t>(minInteger) - integer.size(), '0');
  }
  std::string fraction = FractionDigits(number, layout.maxFractionDigits());
  while (static_cast<int>(fraction.size()) > layout.minFractionDigits() && fraction.back() == '0')
    fraction.pop_back();

  std::string out;
  if (writeSign && number.negative && !number.isZero()) out.push_back('-');

  const int integerLength = static_cast<int>(integer.size());
  // Digits beyond the placeholders before the point are all written at the first one.
  const int extraDigits = integerLength - layout.pointPosition;
  bool extraWritten = false;
  const auto writeIntegerDigit = [&](int index) {
    out.push_back(integer[static_cast<std::size_t>(index)]);
    const int remaining = integerLength - 1 - index;
    if (layout.grouping && remaining > 0 && remaining % 3 == 0) out.push_back(',');
  };
  const auto writeExtraDigits = [&] {
    if (extraWritten) return;
    extraWritten = true;
    for (int index = 0; index < extraDigits; ++index) writeIntegerDigit(index);
  };

  int integerPlaceholder = 0;
  int fractionPlaceholder = 0;
  bool pastPoint = false;
  for (std::size_t i = 0; i < section.size(); ++i) {
    const char ch = section[i];
    switch (ch) {
      case '#':
      case '0':
        if (!pastPoint) {
          writeExtraDigits();
          const int index = integerPlaceholder + extraDigits;
          if (index >= 0) writeIntegerDigit(index);
          ++integerPlaceholder;
        } else {
          if (fractionPlaceholder < static_cast<int>(fraction.size())) {
            out.push_back(fraction[static_cast<std::size_t>(fractionPlaceholder)]);
          }
          ++fractionPlaceholder;
        }
        break;
      case '.':
        if (!pastPoint) {
          writeExtraDigits();
          pastPoint = true;
          if (!fraction.empty()) out.push_back('.');
        }
        break;
      case ',':
        break;
      case '\\':
        if (i + 1 < section.size()) out.push_back(section[++i]);
        break;
      case '\'':
      case '"': {
        const std::size_t close = section.find(ch, i + 1);
        const std::size_t end = close == std::string_view::npos ? section.size() : close;
        out.append(section.substr(i + 1, end - i - 1));
        i = end;  // on the closing quote
        break;
      }
      default:
        out.push_back(ch);  // '%' included: the scaling is already done
        break;
    }
  }
  return out;
}

}  // namespace

std::string FormatCustom(const DecimalNumber& number, std::string_view format) {
  const std::vector<std::string_view> sections = SplitSections(format);
  const auto hasSection = [&](std::size_t index) {
    return sections.size() > index && !sections[index].empty();
  };

  // A negative value with its own section is written without a minus sign:
  // the section shows the sign its own way, "(0)" for example.
  std::size_t chosen = 0;
  if (number.negative && !number.isZero() && hasSection(1)) {
    chosen = 1;
  } else if (number.isZero() && hasSection(2)) {
    chosen = 2;
  }
  SectionLayout layout = Analyse(sections[chosen]);
  DecimalNumber rounded = RoundForSection(number, layout);

  // A value that rounds to zero takes the zero section, or the first one.
  if (rounded.isZero() && !number.isZero() && chosen != 2 && (hasSection(2) || chosen == 1)) {
    chosen = hasSection(2) ? 2 : 0;
    layout = Analyse(sections[chosen]);
    rounded = DecimalNumber{};
  }
  return Render(rounded, sections[chosen], layout, chosen == 0);
}

}  // namespace engine::detail
