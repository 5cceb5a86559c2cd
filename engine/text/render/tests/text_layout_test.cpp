#include "engine/text/render/text_layout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/log/log_capture.h"
#include "engine/testing/test_engine.h"
#include "engine/text/render/font.h"

namespace engine {
namespace {

class TextLayoutTest : public testing::TestEngine {
 protected:
  void SetUp() override {
    TestEngine::SetUp();
    font = Font::Default();
    ASSERT_NE(font, nullptr) << "fonts-dejavu-core is needed";
  }

  TextLayout Lay(std::string_view text, TextAnchor anchor = TextAnchor::UpperLeft,
                 float wrap = 0.0f) {
    TextSettings settings;
    settings.fontSize = 20;
    settings.alignment = anchor;
    settings.wrapWidth = wrap;
    return TextLayout::Build(text, settings);
  }

  Font* font = nullptr;
};

TEST_F(TextLayoutTest, LinesBreakAtNewLinesAndAtSpacesThatFitTheWrapWidth) {
  const int space = font->GetGlyph(U' ', 20).advance;
  const int word = font->GetGlyph(U'm', 20).advance * 3;  // "mmm"
  struct Case {
    std::string_view text;
    float wrap;
    int lines;
  };
  const Case cases[] = {
      {"", 0, 1},
      {"mmm mmm mmm", 0, 1},
      {"mmm\nmmm\n\nmmm", 0, 4},  // an empty line counts
      {"mmm mmm mmm", static_cast<float>(2 * word + space), 2},
      {"mmm mmm mmm", static_cast<float>(word), 3},
      {"mmmmmmmmm", static_cast<float>(word), 3},  // a long word breaks inside
      {"mmm   mmm", static_cast<float>(word + space), 2},
  };
  for (const Case& c : cases) {
    const TextLayout layout = Lay(c.text, TextAnchor::UpperLeft, c.wrap);
    EXPECT_EQ(layout.lineCount(), c.lines) << c.text << " in " << c.wrap;
    if (c.wrap > 0) {
      EXPECT_EQ(layout.bounds().width, std::round(c.wrap));
    }
  }
  // The spaces at a break are not drawn, and nothing passes the wrap width.
  const TextLayout wrapped = Lay("mmm mmm mmm", TextAnchor::UpperLeft, static_cast<float>(word));
  EXPECT_EQ(wrapped.glyphs().size(), 9u);
  for (const PlacedGlyph& glyph : wrapped.glyphs())
    EXPECT_LE(glyph.quad.xMax(), static_cast<float>(word) + 1.0f);
}

TEST_F(TextLayoutTest, TheAnchorPlacesTheBlockAndAlignsItsLines) {
  const TextLayout left = Lay("mm\nm");
  const float width = left.bounds().width;
  const float height = left.bounds().height;
  EXPECT_EQ(left.bounds().x, 0);
  EXPECT_EQ(left.bounds().yMax(), 0);
  const int lineHeight = font->Metrics(20).lineHeight;
  EXPECT_EQ(height, 2.0f * static_cast<float>(lineHeight));

  const TextLayout centre = Lay("mm\nm", TextAnchor::MiddleCenter);
  EXPECT_NEAR(centre.bounds().center().x, 0, 1);
  EXPECT_NEAR(centre.bounds().center().y, 0, 1);
  const TextLayout right = Lay("mm\nm", TextAnchor::LowerRight);
  EXPECT_EQ(right.bounds().xMax(), 0);
  EXPECT_EQ(right.bounds().yMin(), 0);
  // The short second line hugs the right edge; on the left it starts where the first does.
  const PlacedGlyph& lastRight = right.glyphs().back();
  const PlacedGlyph& firstRight = right.glyphs().front();
  EXPECT_EQ(lastRight.line, 1u);
  EXPECT_GT(lastRight.quad.x, firstRight.quad.x);
  EXPECT_EQ(left.glyphs().back().quad.x, left.glyphs().front().quad.x);
  EXPECT_GT(width, 0);
  // Every glyph sits on whole pixels.
  for (const PlacedGlyph& glyph : centre.glyphs()) {
    EXPECT_EQ(glyph.quad.x, std::round(glyph.quad.x));
    EXPECT_EQ(glyph.quad.y, std::round(glyph.quad.y));
  }
}

TEST_F(TextLayoutTest, RichTextStylesPickTheirGlyphs) {
  const Glyph& regular = font->GetGlyph(U'H', 20);
  const Glyph& bold = font->GetGlyph(U'H', 20, {true, false});
  const Glyph& italic = font->GetGlyph(U'H', 20, {false, true});
  EXPECT_TRUE(font->hasBoldFace());
  EXPECT_GT(bold.advance, regular.advance);  // DejaVu Sans Bold is wider
  EXPECT_GT(italic.width, regular.width);    // slanted from the regular outline
  const TextLayout sized = Lay("H<size=40>H</size>");
  ASSERT_EQ(sized.glyphs().size(), 2u);
  EXPECT_GT(sized.glyphs()[1].quad.height, 1.8f * sized.glyphs()[0].quad.height);
  // Both stand on one baseline.
  EXPECT_EQ(sized.glyphs()[0].quad.yMin(), sized.glyphs()[1].quad.yMin());
  // Without rich text the tags are letters.
  TextSettings plain;
  plain.richText = false;
  EXPECT_EQ(TextLayout::Build("<b>", plain).glyphs().size(), 3u);
  // The text as a whole may be bold, without a tag (and without rich text).
  plain.fontSize = 20;
  plain.bold = true;
  EXPECT_EQ(TextLayout::Build("H", plain).glyphs()[0].quad.width, static_cast<float>(bold.width));
  // A letter the font lacks still shows its missing-glyph box, and the font says it lacks it.
  EXPECT_EQ(Lay("\U0001F9A4").glyphs().size(), 1u);
  EXPECT_FALSE(font->HasGlyph(U'\U0001F9A4'));
  EXPECT_FALSE(font->HasGlyph(U'\U0001F9A4', {true, false}));
  for (const char32_t letter : {U'A', U'ж', U'Ё', U'7'}) {
    EXPECT_TRUE(font->HasGlyph(letter));
    EXPECT_TRUE(font->HasGlyph(letter, {true, false}));
  }
}

TEST_F(TextLayoutTest, FontsThatCannotBeReadAreRefusedWithAReason) {
  EXPECT_EQ(Font::FromBytes({'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'}, "junk"), nullptr);
  EXPECT_TRUE(logs().Contains(LogLevel::Error, "'junk' is not a font"));
  EXPECT_EQ(Font::Load(dataRoot() / "missing.ttf"), nullptr);
  EXPECT_TRUE(logs().Contains(LogLevel::Error, "missing.ttf cannot be read"));
  const std::filesystem::path huge = dataRoot() / "huge.ttf";
  std::ofstream(huge).close();
  std::filesystem::resize_file(huge, Font::kMaxFontBytes + 1);  // sparse: nothing is written
  EXPECT_EQ(Font::Load(huge), nullptr);
  EXPECT_TRUE(logs().Contains(LogLevel::Error, "huge.ttf cannot be read"));
}

}  // namespace
}  // namespace engine
