// Drawing descriptions: each shape covers what it describes, in order, glyphs are the engine
// font's own coverage where the description places them, and a letter the font lacks fails.

#include "tools/content/picture_painter.h"

#include <cmath>
#include <numbers>
#include <string>

#include <gtest/gtest.h>

#include "engine/graphics/texture2d.h"
#include "engine/testing/test_engine.h"
#include "engine/text/render/font.h"
#include "glyph_oracle.h"

namespace tuffin::content {
namespace {

using engine::Color;
using engine::Vec2;

class PicturePainterTest : public engine::testing::TestEngine {
 protected:
  // Reads and paints in one step. A description that cannot be read, or a picture that cannot be
  // painted, is recorded as a failure and gives null; EXPECT does not end the calling test, so
  // callers must check the result before using it.
  std::unique_ptr<engine::Texture2D> Paint(std::string_view text, std::string_view label = {}) {
    std::string error;
    const auto picture = ReadPictureDescription(text, "test.picture.json", error);
    EXPECT_TRUE(picture) << error;
    if (!picture) return nullptr;
    auto texture = PaintPicture(*picture, label, error);
    EXPECT_NE(texture, nullptr) << error;
    return texture;
  }

  static bool Near(Color a, Color b) { return testing::NearColor(a, b); }
};

// Pixels whose centres lie clearly inside a shape have its colour, those clearly outside the
// background's; the edge itself is the rasterizer's business.
TEST_F(PicturePainterTest, ShapesCoverWhatTheyDescribeInTheirOrder) {
  // The rectangle covers x 4 .. 44 and y 22 .. 42. The ellipse, centred at (40, 32) with radii 10
  // and 20, lies over its right end, which shows the order; the polygon stands apart, with a notch
  // cut down from its top to (75, 30).
  const auto texture = Paint(R"({"size": [96, 64], "background": "#FFFFFF",
    "shapes": [
      {"shape": "rect", "at": [24, 32], "size": [40, 20], "color": "#FF0000"},
      {"shape": "ellipse", "at": [40, 32], "size": [20, 40], "color": "#0000FF"},
      {"shape": "polygon", "points": [[60, 10], [90, 10], [90, 54], [75, 30], [60, 54]],
       "color": "#00FF0080"}]})");
  ASSERT_NE(texture, nullptr);
  const Color white = Color::white;
  const Color red(1, 0, 0, 1);
  const Color blue(0, 0, 1, 1);
  // Alpha 80 is 128/255, so red and blue come to 127/255, or 0.498: near enough to 0.5 for the
  // tolerance of 1.5/255.
  const Color halfGreen(0.5f, 1.0f, 0.5f, 1.0f);  // half of green over white
  int checked = 0;
  for (int y = 0; y < texture->height(); ++y) {
    for (int x = 0; x < texture->width(); ++x) {
      const Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      // The ellipse's equation: 1 on the curve, less inside and more outside.
      const float ellipse = std::pow((p.x - 40) / 10, 2.0f) + std::pow((p.y - 32) / 20, 2.0f);
      // One pixel inside the rectangle's edges; the test for outside keeps one pixel beyond them.
      const bool inRect = p.x > 5 && p.x < 43 && p.y > 23 && p.y < 41;
      const bool outRect = p.x < 3 || p.x > 45 || p.y < 21 || p.y > 43;
      // The notch of the concave outline: the triangle (60, 54), (75, 30), (90, 54) is not in it.
      const bool inNotch = p.y > 32 && std::abs(p.x - 75) < (p.y - 30) * 15.0f / 24.0f - 2.0f;
      // Stops at y = 28, below the notch's tip at y = 30, so that the polygon is whole across this
      // box.
      const bool inPolygon = p.x > 62 && p.x < 88 && p.y > 12 && p.y < 28;
      // At y = 42 the notch reaches 12 * 15 / 24 = 7.5 pixels to each side of x = 75, and the
      // margin of 2 leaves 5.5.
      const bool outPolygon = p.x < 58 || p.y < 8 || p.y > 56 || inNotch;
      Color expected;
      // The ellipse is asked first because it is painted over the rectangle. The limits 0.8 and
      // 1.25 leave a band around the curve undecided.
      if (ellipse < 0.8f) {
        expected = blue;
      } else if (inRect && ellipse > 1.25f) {
        expected = red;
      } else if (inPolygon) {
        expected = halfGreen;
      } else if (outRect && ellipse > 1.25f && outPolygon) {
        expected = white;
      } else {
        // Too near an edge to be sure of the colour.
        continue;
      }
      ++checked;
      const Color got = texture->GetPixel(x, y);
      ASSERT_TRUE(Near(got, expected)) << "at " << x << ", " << y << ": " << got.r << " " << got.g
                                       << " " << got.b << " " << got.a;
    }
  }
  // At least 4609 of the 6144 pixels must have been compared, so the skipping above cannot hollow
  // out the test.
  EXPECT_GT(checked, 96 * 64 * 3 / 4);
}

// The glyph is drawn texel for pixel from the font's own bitmap: every pixel is the background
// blended with the colour by the bitmap's coverage there.
TEST_F(PicturePainterTest, AGlyphIsTheFontsOwnBitmapWhereTheDescriptionPlacesIt) {
  for (const bool bold : {false, true}) {
    SCOPED_TRACE(bold);
    // The second glyph is half transparent, so the shape's own alpha times the coverage is tested
    // as well.
    const std::string text = std::string(R"({"size": [128, 120], "background": "#FFE9B0",
      "shapes": [{"shape": "glyph", "text": "Ж", "at": [60, 64], "size": 90, "color": "#1E63C8",
                  "bold": )") +
                             (bold ? "true" : "false") + R"(},
                 {"shape": "glyph", "text": "7", "at": [100, 30], "size": 40, "color": "#E5393580"}]})";
    const auto texture = Paint(text);
    ASSERT_NE(texture, nullptr);
    std::string error;
    // Read again because Paint gives back only the texture, while the oracle works from the
    // description.
    const auto picture = ReadPictureDescription(text, "test.picture.json", error);
    ASSERT_TRUE(picture) << error;
    EXPECT_EQ(testing::FirstWrongGlyphPixel(*picture, *texture), "");
    // An empty bitmap would agree with the oracle too, so the ink is counted. Red tells the letter
    // apart: it is 1E in the letter's colour but FF in the background and E5 in the digit.
    int inked = 0;
    for (int y = 0; y < texture->height(); ++y) {
      for (int x = 0; x < texture->width(); ++x) inked += texture->GetPixel(x, y).r < 0.5f;
    }
    EXPECT_GT(inked, 1000) << "the letter is drawn, not only its box";
  }
}

TEST_F(PicturePainterTest, TheLabelIsWrittenWhereItIsPlacedAndMissingLettersFail) {
  // The card names only a term; the text to write comes in as PaintPicture's label, so one
  // description serves both languages.
  const std::string card = R"({"size": [200, 100], "background": "#FFFFFF",
                               "label": {"term": "Words/Cat", "at": [100, 30], "size": 30}})";
  const auto cat = Paint(card, "CAT");
  const auto kot = Paint(card, "КОТ");
  ASSERT_NE(cat, nullptr);
  ASSERT_NE(kot, nullptr);
  int differing = 0;
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 200; ++x) {
      const bool dark = cat->GetPixel(x, y).r < 0.5f;
      if (dark) {
        EXPECT_TRUE(y > 10 && y < 52 && x > 40 && x < 160) << x << ", " << y;
      }
      // Compared exactly, since both pictures share everything but the label's letters.
      differing += cat->GetPixel(x, y) != kot->GetPixel(x, y);
    }
  }
  EXPECT_GT(differing, 200) << "the label is each language's own";

  std::string error;
  const auto picture = ReadPictureDescription(card, "test.picture.json", error);
  ASSERT_TRUE(picture);
  // One missing character refuses the whole picture, although the font can write "CAT".
  EXPECT_EQ(PaintPicture(*picture, "CAT \U0001F408", error), nullptr);
  EXPECT_NE(error.find("label: the engine's font has no glyph '\U0001F408'"), std::string::npos)
      << error;
  // Reading accepts the character, because only the painting looks into the font. The error then
  // names the shape instead of the label.
  const auto glyph = ReadPictureDescription(
      R"({"size": [8, 8], "shapes": [{"shape": "glyph", "text": "\u0fff", "at": [4, 4], "size": 8,
          "color": "#000000"}]})",
      "test.picture.json", error);
  ASSERT_TRUE(glyph) << error;
  EXPECT_EQ(PaintPicture(*glyph, "", error), nullptr);
  EXPECT_NE(error.find("shapes[0]: the engine's font has no glyph"), std::string::npos) << error;
}

// Adds up the triangles without regard to their winding: (0, 0), (10, 0), (0, 10) gives 50 in
// either direction. Since nothing cancels out, triangles that overlap or reach outside make the
// sum larger than the outline's area.
double Area(std::span<const Vec2> points, std::span<const std::uint32_t> triangles) {
  double area = 0.0;
  for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const Vec2 a = points[triangles[i]];
    const Vec2 b = points[triangles[i + 1]];
    const Vec2 c = points[triangles[i + 2]];
    area += std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2.0;
  }
  return area;
}

TEST(PolygonTriangles, ConcaveOutlinesInEitherWindingAreCoveredExactly) {
  // Ten corners, 36 degrees apart and counter-clockwise from the top, at radius 100 and 40 in
  // turn. The inner five are the concave ones.
  std::vector<Vec2> star;
  for (int k = 0; k < 10; ++k) {
    const double angle = std::numbers::pi / 2 + k * std::numbers::pi / 5;
    const double r = k % 2 == 0 ? 100.0 : 40.0;
    star.push_back(
        {static_cast<float>(r * std::cos(angle)), static_cast<float>(r * std::sin(angle))});
  }
  // Positive because the star runs counter-clockwise; the modulo joins the last corner to the
  // first.
  double shoelace = 0.0;
  for (std::size_t i = 0; i < star.size(); ++i) {
    const Vec2 a = star[i];
    const Vec2 b = star[(i + 1) % star.size()];
    shoelace += (static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y) / 2.0;
  }
  const auto forward = TriangulatePolygon(star);
  // A simple outline of n corners is cut into n - 2 triangles: 10 corners make 8, with three
  // indices each.
  EXPECT_EQ(forward.size(), 3u * 8u);
  EXPECT_NEAR(Area(star, forward), shoelace, 1e-3 * shoelace);
  // The same outline clockwise. Area has no sign, so the same shoelace value serves.
  std::vector<Vec2> backward(star.rbegin(), star.rend());
  EXPECT_NEAR(Area(backward, TriangulatePolygon(backward)), shoelace, 1e-3 * shoelace);

  // Three points on one line enclose nothing, so no triangle may come out.
  const std::vector<Vec2> flat = {{0, 0}, {1, 1}, {2, 2}};
  EXPECT_TRUE(TriangulatePolygon(flat).empty());
  // The first and third edges cross at (5, 5). No exact cover is asked for, only that the call
  // returns with at most the 4 - 2 = 2 triangles of a four-cornered outline.
  const std::vector<Vec2> bowTie = {{0, 0}, {10, 10}, {10, 0}, {0, 10}};
  const auto crossed = TriangulatePolygon(bowTie);
  EXPECT_LE(crossed.size(), 6u) << "an outline that crosses itself ends, with what could be cut";
}

}  // namespace
}  // namespace tuffin::content
