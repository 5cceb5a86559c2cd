// Reading picture descriptions: what a full one holds, what its defaults are, and that each kind
// of bad text is refused naming the file and the place.

#include "tools/content/picture_description.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/file.h"

namespace tuffin::content {
namespace {

// The name is fixed so that the refusals below can be checked for it at the start of their
// message.
std::optional<PictureDescription> Read(std::string_view text, std::string& error) {
  return ReadPictureDescription(text, "pictures/x.picture.json", error);
}

TEST(PictureDescription, AFullDescriptionReadsWithItsDefaults) {
  std::string error;
  const auto picture = Read(R"({"size": [300, 200], "background": "#FF000080",
    "shapes": [
      {"shape": "rect", "at": [150, 100], "size": [100, 50], "color": "#00FF00"},
      {"shape": "ellipse", "at": [-10, 5000], "size": [30, 0], "color": "#0000FF"},
      {"shape": "polygon", "points": [[0, 0], [10, 0], [5, 8]], "color": "#FFFFFF"},
      {"shape": "glyph", "text": "Ж", "at": [150, 100], "size": 120, "color": "#101010",
       "font": "DejaVu Sans", "bold": true}],
    "label": {"term": "Words/Cat"},
    "sprite": {"pivot": [0.5, 0], "ppu": 50, "border": [1, 2, 3, 4]},
    "filter": "point", "wrap": "repeat"})",
                            error);
  // The lines below dereference the optional, so the test must stop here when reading failed.
  ASSERT_TRUE(picture) << error;
  EXPECT_EQ(picture->width, 300);
  EXPECT_EQ(picture->height, 200);
  // The last pair of "#FF000080" is the alpha: hexadecimal 80 is 128 of 255.
  EXPECT_FLOAT_EQ(picture->background.a, 128.0f / 255.0f);
  ASSERT_EQ(picture->shapes.size(), 4u);
  EXPECT_EQ(picture->shapes[0].kind, ShapeKind::Rect);
  EXPECT_EQ(picture->shapes[0].color, engine::Color(0, 1, 0, 1));
  EXPECT_EQ(picture->shapes[1].at, engine::Vec2(-10, 5000)) << "shapes may reach past the edge";
  EXPECT_EQ(picture->shapes[2].points.size(), 3u);
  // The text is two bytes of UTF-8 but one character, and the shape holds it as a code point.
  EXPECT_EQ(picture->shapes[3].glyph, U'Ж');
  EXPECT_EQ(picture->shapes[3].fontSize, 120);
  EXPECT_TRUE(picture->shapes[3].bold);
  ASSERT_TRUE(picture->label);
  EXPECT_EQ(picture->label->term, "Words/Cat");
  // The label gives only its term, so its size, place and weight here are defaults.
  EXPECT_EQ(picture->label->fontSize, 40);
  // x is half the width of 300; y equals the default font size of 40.
  EXPECT_EQ(picture->label->at, engine::Vec2(150, 40)) << "centred, one line above the bottom";
  EXPECT_TRUE(picture->label->bold);
  EXPECT_EQ(picture->sprite.name, "") << "named after the picture when it is drawn";
  EXPECT_EQ(picture->sprite.pivot, engine::Vec2(0.5f, 0.0f));
  EXPECT_FLOAT_EQ(picture->sprite.pixelsPerUnit, 50.0f);
  EXPECT_EQ(picture->sprite.border, engine::Vec4(1, 2, 3, 4));
  EXPECT_EQ(picture->filter, engine::FilterMode::Point);
  EXPECT_EQ(picture->wrap, engine::TextureWrapMode::Repeat);

  // A label alone is enough to draw, so a description without shapes is accepted, and everything
  // it leaves out must take its default.
  const auto bare = Read(R"({"size": [8, 8], "label": {"text": "hi"}})", error);
  ASSERT_TRUE(bare) << error;
  EXPECT_EQ(bare->background, engine::Color::clear);
  EXPECT_EQ(bare->sprite.pivot, engine::Vec2(0.5f, 0.5f));
  EXPECT_FLOAT_EQ(bare->sprite.pixelsPerUnit, 100.0f);
  EXPECT_EQ(bare->filter, engine::FilterMode::Bilinear);
  EXPECT_EQ(bare->wrap, engine::TextureWrapMode::Clamp);
}

TEST(PictureDescription, BadTextIsRefusedNamingTheFileAndThePlace) {
  // A valid description left open inside its list of shapes. Each case that uses it adds one bad
  // shape and closes it with "]}", which is why those errors name shapes[0].
  const std::string shape = R"({"size": [64, 64], "shapes": [)";
  // The error is a fragment looked for anywhere in the message, so it may be the whole complaint
  // or only its telling part.
  struct Case {
    std::string text;
    const char* error;
  };
  // Ranges are probed just past their ends, such as 0 and 2049 for a size in 1 .. 2048. Many cases
  // carry the label "a" so that they are not refused for drawing nothing. Some cases are wrong
  // twice and so fix the order of the checks: 'colour' is reported although nothing is drawn, the
  // deep nesting although 'x' is an unknown key, and the 65537 spaces as too large although they
  // are not JSON either. The last one also ties kMaxBytes to the 65536 in its message.
  const std::vector<Case> cases = {
      {"not json", ": not JSON"},
      {"[]", ": expected an object"},
      {R"({"size": [64, 64], "shapes": [], "colour": 1})", ": unknown key 'colour'"},
      {R"({"shapes": [{"shape": "rect"}]})", ": needs \"size\""},
      {R"({"size": [0, 64], "label": {"text": "a"}})",
       "size[0]: expected a whole number in 1 .. 2048"},
      {R"({"size": [64, 2049], "label": {"text": "a"}})",
       "size[1]: expected a whole number in 1 .. 2048"},
      {R"({"size": [64.5, 64], "label": {"text": "a"}})", "size[0]: expected a whole number"},
      {R"({"size": [64, 64]})", ": draws nothing"},
      {shape + R"({"shape": "star", "color": "#000000"}]})",
       "shapes[0].shape: unknown shape 'star'"},
      {shape + R"({"shape": "rect", "at": [1, 1], "size": [1, 1], "color": "red"}]})",
       "shapes[0].color: expected \"#RRGGBB\" or \"#RRGGBBAA\""},
      {shape + R"({"shape": "rect", "at": [1, 1], "size": [1, 1], "color": "#12345G"}]})",
       "shapes[0].color: expected"},
      {shape + R"({"shape": "rect", "at": [1, 1], "size": [-1, 1], "color": "#000000"}]})",
       "shapes[0].size[0]: expected a number in 0 .. 8192"},
      {shape + R"({"shape": "rect", "at": [1e30, 1], "size": [1, 1], "color": "#000000"}]})",
       "shapes[0].at[0]: expected a number in -8192 .. 8192"},
      {shape + R"({"shape": "rect", "at": [1, 1], "color": "#000000"}]})",
       "shapes[0]: needs \"size\""},
      {shape +
           R"({"shape": "rect", "at": [1, 1], "size": [1, 1], "points": [], "color": "#000000"}]})",
       "shapes[0]: unknown key 'points'"},
      {shape + R"({"shape": "polygon", "points": [[0, 0], [1, 1]], "color": "#000000"}]})",
       "shapes[0].points: expected 3 .. 64 points"},
      {shape + R"({"shape": "glyph", "text": "AB", "at": [1, 1], "size": 9, "color": "#000000"}]})",
       "shapes[0].text: expected one character"},
      {shape +
           R"({"shape": "glyph", "text": "A", "at": [1, 1], "size": 257, "color": "#000000"}]})",
       "shapes[0].size: expected a whole number in 1 .. 256"},
      {shape + R"({"shape": "glyph", "text": "A", "at": [1, 1], "size": 9, "color": "#000000",
                   "font": "Comic Sans"}]})",
       "shapes[0].font: unknown font 'Comic Sans'"},
      {R"({"size": [64, 64], "label": {"text": "a", "term": "b"}})", "label: needs either"},
      {R"({"size": [64, 64], "label": {"size": 9}})", "label: needs either"},
      {R"({"size": [64, 64], "label": {"text": "\u00ff", "font": "Serif"}})",
       "label.font: unknown font"},
      {R"({"size": [64, 64], "label": {"text": ")" + std::string(300, 'a') + R"("}})",
       "label.text: longer than 256 bytes"},
      {"{\"size\": [64, 64], \"label\": {\"text\": \"\xff\"}}", "UTF-8"},  // the parser's or ours
      {R"({"size": [64, 64], "label": {"text": "a"}, "sprite": {"name": "a#b"}})",
       "sprite.name: '#' separates"},
      {R"({"size": [64, 64], "label": {"text": "a"}, "sprite": {"ppu": 0}})",
       "sprite.ppu: expected a number"},
      {R"({"size": [64, 64], "label": {"text": "a"}, "x": [[[[[[[[[[1]]]]]]]]]]})",
       ": nested deeper than 8 levels"},
      {R"({"size": [64, 64], "label": {"text": "a"}, "wrap": 1})",
       "wrap: expected \"clamp\" or \"repeat\""},
      {R"({"size": [64, 64], "label": {"text": "a"}, "filter": "trilinear"})",
       "filter: expected \"bilinear\" or \"point\""},
      {std::string(PictureDescription::kMaxBytes + 1, ' '), ": larger than 65536 bytes"},
  };
  for (const Case& c : cases) {
    // Cut to 120 characters, or the case of 65537 spaces would flood the output of a failure.
    SCOPED_TRACE(c.text.substr(0, 120));
    // A new string for each case, so that a message left by the one before cannot satisfy the
    // checks.
    std::string error;
    EXPECT_FALSE(Read(c.text, error));
    // The file's name must come first whatever went wrong; the place and the reason follow it and
    // are checked next.
    EXPECT_TRUE(error.starts_with("pictures/x.picture.json: ")) << error;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

TEST(PictureDescription, EveryFuzzSeedIsAValidDescription) {
  // Counted because the loop checks nothing when the folder is empty: without the count, a corpus
  // path that leads to an empty folder would pass.
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(TUFFIN_PICTURE_CORPUS)) {
    std::string error;
    // The seed's own file name is passed as the description's name, so the error of a failing seed
    // tells which one it was.
    EXPECT_TRUE(ReadPictureDescription(engine::File::ReadAllText(entry.path()),
                                       entry.path().filename().string(), error))
        << error;
    ++seeds;
  }
  EXPECT_GE(seeds, 4);
}

}  // namespace
}  // namespace tuffin::content
