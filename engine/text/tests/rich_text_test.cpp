#include "engine/text/rich_text.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

RichTextStyle Style(Color color = Color::white, bool bold = false, bool italic = false,
                    float size = 0.0f) {
  return {color, bold, italic, size};
}

TEST(RichText, SplitsTaggedTextIntoStyledRuns) {
  const Color red(1, 0, 0, 1);
  const Color clearWhite(1, 1, 1, 0);
  const std::vector<RichTextRun> runs = RichText::Parse(
      "a<color=#FF0000>b<b>c</b></color><I>d<size=24>e</size></i><COLOR=#ffffff00>:</color>");
  const std::vector<RichTextRun> expected = {
      {"a", Style()},
      {"b", Style(red)},
      {"c", Style(red, true)},
      {"d", Style(Color::white, false, true)},
      {"e", Style(Color::white, false, true, 24)},
      {":", Style(clearWhite)},
  };
  EXPECT_EQ(runs, expected);
}

TEST(RichText, InnerTagsOfOneKindCloseFirstAndTheBaseStyleShowsThrough) {
  const Color blue(0, 0, 1, 1);
  const Color green(0, 1, 0, 0.5f);
  const RichTextStyle base = Style(Color::gray, false, false, 10);
  const std::vector<RichTextRun> runs =
      RichText::Parse("<color=#0000FF>x<color=#00FF0080>y</color>z</color>w", base);
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_EQ(runs[0], (RichTextRun{"x", Style(blue, false, false, 10)}));
  EXPECT_EQ(runs[1].text, "y");
  EXPECT_NEAR(runs[1].style.color.a, 128.0f / 255.0f, 1e-6f);
  EXPECT_EQ(runs[1].style.color.g, green.g);
  EXPECT_EQ(runs[2], (RichTextRun{"z", Style(blue, false, false, 10)}));
  EXPECT_EQ(runs[3], (RichTextRun{"w", base}));

  // Tags of different kinds may overlap: each closing tag ends its own kind only.
  const std::vector<RichTextRun> overlapping = RichText::Parse("<b>a<i>b</b>c</i>d");
  const std::vector<RichTextRun> expected = {
      {"a", Style(Color::white, true)},
      {"b", Style(Color::white, true, true)},
      {"c", Style(Color::white, false, true)},
      {"d", Style()},
  };
  EXPECT_EQ(overlapping, expected);
}

// Whatever is not one of the understood tags stays in the text, exactly as written.
TEST(RichText, AnythingElseIsText) {
  struct Case {
    std::string_view input;
    std::string_view plain;
  };
  const Case cases[] = {
      {"", ""},
      {"plain", "plain"},
      {"1 < 2 > 0", "1 < 2 > 0"},
      {"<u>under</u>", "<u>under</u>"},                  // unknown tags
      {"<color=red>x</color>", "<color=red>x</color>"},  // names are not colours here
      {"<color=#12345>x", "<color=#12345>x"},            // five digits
      {"<color=#GG0000>x", "<color=#GG0000>x"},
      {"<size=0>x</size>", "<size=0>x</size>"},  // a size must be positive
      {"<size=-3>x", "<size=-3>x"},
      {"<size=12px>x", "<size=12px>x"},
      {"</b>x", "</b>x"},  // nothing open to close
      {"<b>x", "x"},       // an open tag may stay open
      {"<b", "<b"},
      {"<<b>>", "<>"},  // the inner '<' starts the tag
      {"<b></b>", ""},
      {"Мама <b>мыла</b> раму", "Мама мыла раму"},
  };
  for (const Case& c : cases) EXPECT_EQ(RichText::StripTags(c.input), c.plain) << c.input;
}

TEST(RichText, ColoursFromTheFirstLetterHelperParse) {
  // What the game's first-letter colouring writes: six upper-case digits, alpha left out.
  const std::vector<RichTextRun> runs = RichText::Parse("<color=#FF0000>М</color>ама");
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].text, "М");
  EXPECT_EQ(runs[0].style.color, Color(1, 0, 0, 1));
  EXPECT_EQ(runs[1].text, "ама");
  EXPECT_EQ(runs[1].style.color, Color::white);
}

}  // namespace
}  // namespace engine
