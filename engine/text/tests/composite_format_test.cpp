/*
 * Pins down the text that CompositeFormat and FormatValue produce. Most tests are tables of a
 * format, its arguments and the expected text, which ExpectFormats runs row by row. The error
 * tests expect FormatError instead, and the last test checks that the ways of passing arguments
 * agree.
 */
#include "engine/text/composite_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace engine {
namespace {

// The values differ from the positions 0 and 1, so the expected "3 12" proves that the underlying
// number is printed.
enum class Level { Low = 3, High = 12 };

struct FormatCase {
  const char* format;
  std::vector<FormatArg> args;
  const char* expected;
};

// EXPECT_EQ lets the remaining rows run after a failure, and the printed format tells which row
// failed.
void ExpectFormats(const std::vector<FormatCase>& cases) {
  for (const FormatCase& c : cases) {
    EXPECT_EQ(CompositeFormat(c.format, c.args), c.expected) << "format: " << c.format;
  }
}

// The value is formatted first and padded afterwards: 3.14159 under {0,5:0.00} becomes "3.14",
// four units, and gets one space in front. A negative width puts the padding behind the value. In
// "{{{0}}}" the outer pairs are escaped braces around a normal item.
TEST(CompositeFormatItems, IndicesAlignmentAndEscapes) {
  ExpectFormats({
      {"plain text", {}, "plain text"},
      {"{0}", {42}, "42"},
      {"{1}{0}{1}", {"a", "b"}, "bab"},
      {"{0}.{1:00}.{2:00}.{3:00}-{4:00}-{5:00}.dump",
       {2024, 3, 7, 0, 5, 59},
       "2024.03.07.00-05-59.dump"},
      {"[{0,-5}]", {"ab"}, "[ab   ]"},
      {"[{0,5}]", {"ab"}, "[   ab]"},
      {"[{0,2}]", {"abcd"}, "[abcd]"},  // never cut
      {"[{0,5:0.00}]", {3.14159}, "[ 3.14]"},
      {"[{0,-6:00}]", {7}, "[07    ]"},
      {"[{0 , -3 }]", {1}, "[1  ]"},
      {"{{{0}}}", {true}, "{True}"},
      {"}}{{", {}, "}{"},
      {"${0}", {17}, "$17"},
      {"[{0,4}]", {"Жук"}, "[ Жук]"},  // padding counts UTF-16 units, not bytes
      {"[{0,3}]", {"😀"}, "[ 😀]"},      // two units
      {"{0} of {1}", {3, 5}, "3 of 5"},
  });
}

TEST(CompositeFormatValues, NonNumbersIgnoreTheFormat) {
  // The typed variable tests a null const char*, while the row after it passes nullptr itself;
  // both must print as empty text.
  const char* nullText = nullptr;
  ExpectFormats({
      {"{0} {1}", {true, false}, "True False"},
      {"{0:D5}", {"abc"}, "abc"},
      {"{0}{1}", {'x', U'Ж'}, "xЖ"},
      {"[{0}]", {nullText}, "[]"},
      {"[{0}]", {nullptr}, "[]"},
      {"{0}", {std::string("owned")}, "owned"},
      {"{0}", {std::string_view("viewed")}, "viewed"},
      {"{0} {1:D2}", {Level::Low, Level::High}, "3 12"},
  });
}

// Hexadecimal shows negative numbers in two's complement at the width of their own type, so -1
// gives eight F digits as an int but two as an int8_t. The D precision counts digits without the
// sign: -7 under D3 is "-007". G turns to an exponent when the precision cannot hold the whole
// part, as with 12345 under G3.
TEST(CompositeFormatValues, IntegersOfEveryWidth) {
  ExpectFormats({
      {"{0}", {std::numeric_limits<std::int64_t>::min()}, "-9223372036854775808"},
      {"{0}", {std::numeric_limits<std::uint64_t>::max()}, "18446744073709551615"},
      {"{0} {1}", {std::int8_t{-128}, std::uint8_t{255}}, "-128 255"},
      {"{0:D3} {1:D3} {2:d}", {7, -7, 0}, "007 -007 0"},
      {"#{0:X2}{1:X2}{2:X2}", {255, 127, 0}, "#FF7F00"},
      {"{0:x} {0:X8}", {0xBEEF}, "beef 0000BEEF"},
      {"{0:X} {1:X} {2:X}",
       {-1, std::int8_t{-1}, std::int64_t{-1}},
       "FFFFFFFF FF FFFFFFFFFFFFFFFF"},
      {"{0:X4}", {std::uint16_t{0xAB}}, "00AB"},
      {"{0:N} {1:N0}", {1234567, -1234}, "1,234,567.00 -1,234"},
      {"{0:F} {0:F3}", {2}, "2.00 2.000"},
      {"{0:P0} {1:P1}", {1, -3}, "100 % -300.0 %"},
      {"{0:E} {1:E2} {2:e1}", {12345, 0, -155}, "1.234500E+004 0.00E+000 -1.6e+002"},
      {"{0:G} {0:G3} {1:G5}", {12345, 42}, "12345 1.23E+04 42"},
  });
}

// The width of the argument matters: 1.0f / 3.0f needs only the digits that read back as the same
// float. The exponent form starts at 1E+07 for float and 1E+15 for double, and in the small float
// rows 0.0001 is still written out while 0.00001 is not. Negative zero loses its sign.
TEST(CompositeFormatValues, FloatsPrintTheirShortestRoundTripText) {
  ExpectFormats({
      {"{0}", {0.1f}, "0.1"},
      {"{0}", {1.0f}, "1"},
      {"{0}", {-2.5f}, "-2.5"},
      {"{0}", {1.0f / 3.0f}, "0.33333334"},
      {"{0}", {1e-7f}, "1E-07"},
      {"{0} {1}", {0.0001f, 0.00001f}, "0.0001 1E-05"},
      {"{0} {1}", {1234567.0f, 1e7f}, "1234567 1E+07"},
      {"{0}", {16777216.0f}, "16777216"},
      {"{0}", {std::numeric_limits<float>::max()}, "3.4028235E+38"},
      {"{0}", {-0.0f}, "0"},
      {"{0}", {0.1}, "0.1"},
      {"{0}", {0.1 + 0.2}, "0.30000000000000004"},
      {"{0} {1}", {1e14, 1e15}, "100000000000000 1E+15"},
      {"{0}", {123456789012345678.0}, "1.2345678901234568E+17"},
      {"{0}", {5e-324}, "5E-324"},
      {"{0} {1} {2}",
       {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<double>::infinity(),
        -std::numeric_limits<float>::infinity()},
       "NaN Infinity -Infinity"},
      {"{0:R} {0:G}", {0.1f}, "0.1 0.1"},
      {"{0:g3} {1:G2}", {0.000012345, 1234.5}, "1.23e-05 1.2E+03"},
  });
}

// Only values stored exactly are true halves: 2.5 goes to 2 and 3.5 to 4, while 1.005 is no tie
// and simply rounds down. A result that rounds to zero has no minus sign, as -0.5 under F0 shows.
TEST(CompositeFormatValues, StandardFormatsOfFloatsRoundTheExactValueHalvesToEven) {
  ExpectFormats({
      {"{0:F}", {3.14159f}, "3.14"},
      {"{0:F0} {1:F0} {2:F0}", {2.5, 3.5, -0.5}, "2 4 0"},
      {"{0:F1} {1:F1}", {2.25, 2.35}, "2.2 2.4"},  // 2.35 is stored a little above
      {"{0:F2}", {1.005}, "1.00"},                 // stored a little below
      {"{0:F3}", {1e-10}, "0.000"},
      {"{0:N2}", {1234.5678}, "1,234.57"},
      {"{0:N0}", {-1234.5}, "-1,234"},
      {"{0:N1}", {999999.96}, "1,000,000.0"},
      {"{0:P}", {0.125}, "12.50 %"},
      {"{0:P0}", {0.5f}, "50 %"},
      {"{0:P1}", {-0.0123}, "-1.2 %"},
      {"{0:E}", {12345.6789}, "1.234568E+004"},
      {"{0:e2}", {0.000123}, "1.23e-004"},
      {"{0:E0}", {0.0}, "0E+000"},
  });
}

// Rounding here differs from the standard formats: 2.5 gives 3, not 2. 1.005f is stored slightly
// below 1.005, but cut to seven digits it is 1.005000, which then rounds up to 1.01. Two commas
// before the point divide by a million, so 123456789 prints as 123. The section also depends on
// the rounded value: -0.2 under "0;(0)" prints "0" without brackets, and -0.01 under three
// sections takes the zero section.
TEST(CompositeFormatValues, CustomPatterns) {
  ExpectFormats({
      {"{0:00} {1:00} {2:00}", {5, 123, 0}, "05 123 00"},
      {"{0:000}", {-5}, "-005"},
      {"{0:0.00}", {3.14159}, "3.14"},
      {"{0:0.##} {1:0.##} {2:0.##}", {2.5, 2.0, 2.456}, "2.5 2 2.46"},
      {"[{0:#}] [{1:#.00}] [{2:#.##}]", {0, 0.5, 0}, "[] [.50] []"},
      {"{0:.00}", {12.5}, "12.50"},
      {"{0:#,##0} {1:#,#}", {1234567, 1000}, "1,234,567 1,000"},
      {"{0:#,##0.00}", {-1234.567}, "-1,234.57"},
      {"{0:0,,} {1:0,.0}",
       {123456789, 12345},
       "123 12.3"},  // commas before the point scale by 1000
      {"{0:0%} {1:0.0%}", {0.256, 0.1234f}, "26% 12.3%"},
      {"{0:0} {1:0} {2:0}", {2.5, -2.5, 0.5f}, "3 -3 1"},  // halves away from zero
      {"{0:0.00}", {1.005f}, "1.01"},                      // seven significant digits first
      {"{0:0.00}", {-0.001}, "0.00"},                      // no minus sign on a zero
      {"{0:0-00}", {12345}, "123-45"},
      {"{0:'#'0} {0:\\#0} {0:0 \"pts\"}", {5}, "#5 #5 5 pts"},
      {"{0:0 items}", {3}, "3 items"},
      {"{0:abc}", {5}, "abc"},
      {"{0:0;(0)} {1:0;(0)} {2:0;(0)}", {5, -5, -0.2}, "5 (5) 0"},
      {"{0:0.0;(0.0);zero} {1:0.0;(0.0);zero}", {0, -0.01}, "zero zero"},
      {"{0:0;;zero}", {-4}, "-4"},  // an empty negative section falls back to the first
      {"{0:0}", {std::numeric_limits<std::uint64_t>::max()}, "18446744073709551615"},
  });
}

// A given format applies to each component in turn. Without one, the number of decimals depends on
// the type: two for vectors, five for Quat, three for Color.
TEST(CompositeFormatValues, MathTypesFormatEachComponent) {
  ExpectFormats({
      {"{0}", {Vec3(1, 2.5f, -3)}, "(1.00, 2.50, -3.00)"},
      {"{0:0.0}", {Vec2(1, 2)}, "(1.0, 2.0)"},
      {"{0}", {Vec4(0, 0, 0, 1)}, "(0.00, 0.00, 0.00, 1.00)"},
      {"{0}", {Quat::identity}, "(0.00000, 0.00000, 0.00000, 1.00000)"},
      {"{0}", {Color::red}, "RGBA(1.000, 0.000, 0.000, 1.000)"},
  });
}

TEST(CompositeFormatErrors, MalformedFormatsThrow) {
  const char* const malformed[] = {
      "{",     "{0",    "}",     "a } b",     "{0}}",     "{}",        "{a}",
      "{-1}",  "{1}",   "{0,}",  "{0,x}",     "{0,-}",    "{0:{}",     "{0 1}",
      "{0:Q}", "{0:C}", "{0:R}", "{0:F1000}", "{0:0E+0}", "{9999999}", "{0,1000001}",
  };
  // There is a single integer argument, so "{1}" is already out of range, and "{0:R}" fails here
  // although the float test accepts it.
  const FormatArg args[] = {42};
  for (const char* format : malformed) {
    EXPECT_THROW(CompositeFormat(format, args), FormatError) << format;
  }
  // D and X are for integers only. In the last case two arguments make 1 the highest index.
  EXPECT_THROW(CompositeFormat("{0:D}", 1.5), FormatError);
  EXPECT_THROW(CompositeFormat("{0:X}", 1.5f), FormatError);
  EXPECT_THROW(CompositeFormat("{2}", 1, 2), FormatError);
}

TEST(CompositeFormatErrors, MessageNamesTheFormatAndTheProblem) {
  try {
    CompositeFormat("Total: {3}", 1, 2);
    // Reached only when nothing was thrown. An exception of another type passes the handler and
    // fails the test as well.
    FAIL() << "no exception";
  } catch (const FormatError& error) {
    const std::string message = error.what();
    // Searching for parts of the message leaves the rest of its wording free to change.
    EXPECT_NE(message.find("Total: {3}"), std::string::npos) << message;
    EXPECT_NE(message.find("out of range"), std::string::npos) << message;
  }
}

TEST(CompositeFormatApi, VariadicSpanAndSingleValueFormsAgree) {
  EXPECT_EQ(CompositeFormat("{0}-{1}", 1, "two"), "1-two");
  const std::vector<FormatArg> args{1, "two"};
  EXPECT_EQ(CompositeFormat("{0}-{1}", args), "1-two");
  EXPECT_EQ(CompositeFormat("{0}", FormatArg(2.5f)), "2.5");
  // 3.25 is stored exactly, so this is a real half and goes to the even digit, 3.2.
  EXPECT_EQ(FormatValue(3.25, "F1"), "3.2");
  EXPECT_EQ(FormatValue(42), "42");
  // A default-constructed argument prints as empty text, like a null one.
  EXPECT_EQ(FormatValue(FormatArg()), "");
}

}  // namespace
}  // namespace engine
