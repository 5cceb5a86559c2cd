// A captured frame: words drawn by a text renderer through a camera into a render texture,
// against a picture the test composes itself from the same glyph bitmaps.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/object_store.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/image_codec.h"
#include "engine/graphics/rasterizer.h"
#include "engine/graphics/render_texture.h"
#include "engine/graphics/texture2d.h"
#include "engine/testing/test_engine.h"
#include "engine/text/render/font.h"
#include "engine/text/render/text_layout.h"
#include "engine/text/render/text_renderer.h"

namespace engine {
namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 48;
// The text's anchor, the upper-left corner of its block, in target pixels.
constexpr int kLeft = 4;
constexpr int kTop = 44;
const Color kBackground(0.1f, 0.1f, 0.2f, 1.0f);

class TextCaptureTest : public testing::TestEngine {
 protected:
  void SetUp() override {
    TestEngine::SetUp();
    target = &ObjectStore::Create<RenderTexture>(kWidth, kHeight, 24);
    SceneObject& eye = SceneObject::Create("camera");
    eye.transform().SetPosition({0, 0, -10});
    camera = &eye.AddComponent<Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(kHeight / 2.0f);  // one world unit is one pixel
    camera->SetTargetTexture(target);
    camera->SetBackgroundColor(kBackground);
  }

  TextRenderer& AddText(std::string text, float size) {
    SceneObject& object = SceneObject::Create("words");
    // The anchor lies on the corner between pixels, so glyph texels land on pixel centres.
    object.transform().SetPosition(
        {static_cast<float>(kLeft - kWidth / 2), static_cast<float>(kTop - kHeight / 2), 0});
    TextRenderer& renderer = object.AddComponent<TextRenderer>();
    renderer.SetText(std::move(text));
    renderer.SetFontSize(size);
    renderer.SetAlignment(TextAnchor::UpperLeft);
    renderer.SetPixelsPerUnit(1.0f);
    return renderer;
  }

  // What the frame must hold: the background with each laid-out glyph's coverage blended over
  // it in its colour, glyph after glyph, as the alpha blend defines.
  std::vector<Color> Reference(const TextLayout& layout, Color tint) const {
    std::vector<Color> pixels(kWidth * kHeight, kBackground);
    const Font& font = *layout.font();
    for (const PlacedGlyph& glyph : layout.glyphs()) {
      const Texture2D& page = font.page(glyph.page);
      const int texelX = static_cast<int>(std::lround(glyph.uv.x * Font::kPageSize));
      const int texelY = static_cast<int>(std::lround(glyph.uv.y * Font::kPageSize));
      for (int y = 0; y < static_cast<int>(glyph.quad.height); ++y) {
        for (int x = 0; x < static_cast<int>(glyph.quad.width); ++x) {
          const int px = kLeft + static_cast<int>(glyph.quad.x) + x;
          const int py = kTop + static_cast<int>(glyph.quad.y) + y;
          if (px < 0 || py < 0 || px >= kWidth || py >= kHeight) continue;
          Color source = glyph.color * tint;
          source.a *= page.GetPixel(texelX + x, texelY + y).a;
          Color& pixel = pixels[static_cast<std::size_t>(py * kWidth + px)];
          pixel = Rasterizer::Blend(BlendMode::Alpha, source, pixel);
        }
      }
    }
    return pixels;
  }

  // Set TUFFIN_TEXT_CAPTURE to a folder to keep the frames as PNG and look at them.
  void Keep(const char* name) const {
    const char* folder = std::getenv("TUFFIN_TEXT_CAPTURE");
    if (folder == nullptr) return;
    const std::vector<std::uint8_t> png = ImageCodec::EncodePng(*target);
    std::ofstream(std::filesystem::path(folder) / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }

  RenderTexture* target = nullptr;
  Camera* camera = nullptr;
};

int Byte(float channel) { return static_cast<int>(std::lround(channel * 255.0f)); }

TEST_F(TextCaptureTest, TheFrameShowsTheWordsAsTheirGlyphsComposeThem) {
  ASSERT_NE(Font::Default(), nullptr) << "fonts-dejavu-core is needed";
  const std::string text = "Hello, <color=#FF8000>Tuffin</color>!\nЁжик <b>bold</b> <i>italic</i>";
  TextRenderer& words = AddText(text, 16);
  words.SetColor(Color(1, 1, 0.9f, 1));
  camera->Render();
  Keep("text_capture.png");

  TextSettings settings;
  settings.fontSize = 16;
  settings.alignment = TextAnchor::UpperLeft;
  const TextLayout layout = TextLayout::Build(text, settings);
  ASSERT_EQ(layout.lineCount(), 2);
  const std::vector<Color> expected = Reference(layout, words.color());

  int differing = 0;
  int inked = 0;
  int orange = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const Color want = expected[static_cast<std::size_t>(y * kWidth + x)];
      const Color got = target->GetPixel(x, y);
      const bool same = std::abs(Byte(got.r) - Byte(want.r)) <= 1 &&
                        std::abs(Byte(got.g) - Byte(want.g)) <= 1 &&
                        std::abs(Byte(got.b) - Byte(want.b)) <= 1;
      if (!same && differing++ < 5) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is (" << got.r << ", " << got.g << ", "
                      << got.b << "), the glyphs make (" << want.r << ", " << want.g << ", "
                      << want.b << ")";
      }
      if (got.r > 0.8f) ++inked;
      if (got.r > 0.8f && got.g > 0.35f && got.g < 0.65f && got.b < 0.3f) ++orange;
    }
  }
  EXPECT_EQ(differing, 0);
  // Words, not a blank frame: two lines of letters cover hundreds of pixels, and the coloured
  // word shows in its own colour.
  EXPECT_GT(inked, 300);
  EXPECT_GT(orange, 40);
}

TEST_F(TextCaptureTest, TextsAreReplacedThroughTheTextTargetInterface) {
  TextRenderer& words = AddText("first", 16);
  EXPECT_EQ(SceneObject::Create("probe").transform().GetComponent<ITextTarget>(), nullptr);
  ITextTarget* shown = words.GetComponent<ITextTarget>();
  ASSERT_NE(shown, nullptr);
  const float widthBefore = words.layout().bounds().width;
  shown->SetText("a longer second text");
  EXPECT_EQ(words.text(), "a longer second text");
  EXPECT_GT(words.layout().bounds().width, widthBefore);
  EXPECT_GT(words.bounds().size().x, widthBefore);  // bounds follow the new layout
}

}  // namespace
}  // namespace engine
