// A captured frame of an overlay canvas holding an image, a label and a button, against a
// picture the test composes itself from the same rectangles and glyph bitmaps.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/object_store.h"
#include "engine/core/scene_object.h"
#include "engine/graphics/image_codec.h"
#include "engine/graphics/rasterizer.h"
#include "engine/graphics/render_texture.h"
#include "engine/graphics/screen.h"
#include "engine/graphics/screen_capture.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/texture2d.h"
#include "engine/testing/test_engine.h"
#include "engine/text/render/font.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"
#include "ui_test_support.h"

namespace engine {
namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 96;

class CanvasCaptureTest : public testing::TestEngine {
 protected:
  void SetUp() override {
    TestEngine::SetUp();
    Screen::SetResolution(kWidth, kHeight);
    SceneObject& object = SceneObject::Create("Canvas");
    canvas = &object.AddComponent<Canvas>();
    ScreenCapture::Begin();
  }
  void TearDown() override {
    ScreenCapture::End();
    TestEngine::TearDown();
  }

  // Set TUFFIN_UI_CAPTURE to a folder to keep the frame as PNG and look at it.
  static void Keep(const RenderTexture& frame, const char* name) {
    const char* folder = std::getenv("TUFFIN_UI_CAPTURE");
    if (folder == nullptr) return;
    const std::vector<std::uint8_t> png = ImageCodec::EncodePng(frame);
    std::ofstream(std::filesystem::path(folder) / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }

  Canvas* canvas = nullptr;
};

// The test's own picture: rectangles of whole pixels and glyph bitmaps, blended in order.
class Picture {
 public:
  Picture() : _pixels(kWidth * kHeight, Color::black) {}

  void FillRect(int x0, int y0, int x1, int y1, Color color) {
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) Blend(x, y, color);
    }
  }
  void Glyphs(const TextLayout& layout, Vec2 origin, Color tint) {
    const Font& font = *layout.font();
    for (const PlacedGlyph& glyph : layout.glyphs()) {
      const Texture2D& page = font.page(glyph.page);
      const int texelX = static_cast<int>(std::lround(glyph.uv.x * Font::kPageSize));
      const int texelY = static_cast<int>(std::lround(glyph.uv.y * Font::kPageSize));
      for (int y = 0; y < static_cast<int>(glyph.quad.height); ++y) {
        for (int x = 0; x < static_cast<int>(glyph.quad.width); ++x) {
          Color source = glyph.color * tint;
          source.a *= page.GetPixel(texelX + x, texelY + y).a;
          Blend(static_cast<int>(origin.x + glyph.quad.x) + x,
                static_cast<int>(origin.y + glyph.quad.y) + y, source);
        }
      }
    }
  }
  Color at(int x, int y) const { return _pixels[static_cast<std::size_t>(y * kWidth + x)]; }

 private:
  void Blend(int x, int y, Color source) {
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return;
    Color& pixel = _pixels[static_cast<std::size_t>(y * kWidth + x)];
    pixel = Rasterizer::Blend(BlendMode::Alpha, source, pixel);
  }
  std::vector<Color> _pixels;
};

int Byte(float channel) { return static_cast<int>(std::lround(channel * 255.0f)); }

TEST_F(CanvasCaptureTest, TheFrameShowsTheImageTheLabelAndTheButtonAsTheirPiecesComposeThem) {
  ASSERT_NE(Font::Default(), nullptr) << "fonts-dejavu-core is needed";
  // An image of a sprite (one colour, so the sampling is exact), tinted.
  Texture2D& texture = ObjectStore::Create<Texture2D>(4, 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) texture.SetPixel(x, y, Color(0.2f, 0.8f, 0.4f, 1.0f));
  }
  Sprite& sprite = Sprite::Create(texture, Rect(0, 0, 4, 4), {0.5f, 0.5f});
  Image& picture = testing::AddElement<Image>(canvas->transform(), "picture", {8, 8}, {48, 32});
  picture.SetSprite(&sprite);
  picture.SetColor(Color(1.0f, 1.0f, 0.5f, 1.0f));
  // A half-transparent button with its caption.
  Image& face = testing::AddElement<Image>(canvas->transform(), "button", {72, 8}, {80, 32});
  face.SetColor(Color(0.9f, 0.2f, 0.2f, 0.5f));
  face.sceneObject().AddComponent<Button>();
  TextLabel& caption =
      testing::AddElement<TextLabel>(face.transform(), "caption", {0, 0}, {80, 32});
  caption.SetText("OK");
  caption.SetFontSize(16);
  caption.SetAlignment(TextAnchor::MiddleCenter);
  // A rich-text label across the top.
  TextLabel& label =
      testing::AddElement<TextLabel>(canvas->transform(), "label", {4, 52}, {150, 40});
  label.SetText("Hi, <color=#FF8000>Tuffin</color>!");
  label.SetFontSize(18);
  label.SetColor(Color(1, 1, 0.9f, 1));

  Step();
  const RenderTexture* frame = ScreenCapture::lastFrame();
  ASSERT_NE(frame, nullptr);
  Keep(*frame, "canvas_capture.png");

  Picture want;
  want.FillRect(8, 8, 56, 40, Color(0.2f, 0.8f, 0.2f, 1.0f));
  want.FillRect(72, 8, 152, 40, face.color());
  // Each label lays out from its rect's anchor point: the button's middle, the label's corner.
  want.Glyphs(caption.layout(), {72 + 40, 8 + 16}, Color::white);
  want.Glyphs(label.layout(), {4, 92}, label.color());
  EXPECT_EQ(caption.LayoutOrigin(), Vec2(40, 16));  // the middle, from the corner pivot

  int differing = 0;
  int orange = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const Color got = frame->GetPixel(x, y);
      const Color expected = want.at(x, y);
      const bool same = std::abs(Byte(got.r) - Byte(expected.r)) <= 1 &&
                        std::abs(Byte(got.g) - Byte(expected.g)) <= 1 &&
                        std::abs(Byte(got.b) - Byte(expected.b)) <= 1;
      if (!same && differing++ < 5) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is (" << got.r << ", " << got.g << ", "
                      << got.b << "), the pieces make (" << expected.r << ", " << expected.g << ", "
                      << expected.b << ")";
      }
      if (got.r > 0.8f && got.g > 0.35f && got.g < 0.65f && got.b < 0.3f) ++orange;
    }
  }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(orange, 30);  // the coloured word shows in its colour
}

}  // namespace
}  // namespace engine
