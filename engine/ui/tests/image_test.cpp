// Image types drawn onto the captured screen, pixel by pixel where the geometry decides.

#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>
#include <string>
#include <utility>

#include "engine/core/object_store.h"
#include "engine/core/scene_object.h"
#include "engine/graphics/render_texture.h"
#include "engine/graphics/screen_capture.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/texture2d.h"
#include "engine/testing/test_engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/texture_image.h"
#include "ui_test_support.h"

namespace engine {
namespace {

using testing::AddElement;

class ImageTest : public testing::TestEngine {
 protected:
  // Capture begins once the engine and the canvas exist. It ends in this class's destructor, which
  // runs before that of the TestEngine base.
  ImageTest() : canvas(testing::MakeOverlayCanvas()) { ScreenCapture::Begin(); }
  ~ImageTest() override { ScreenCapture::End(); }

  // A point-sampled texture from rows of colours, the first row at the bottom.
  Texture2D& Picture(std::initializer_list<std::initializer_list<Color>> rows) {
    const int height = static_cast<int>(rows.size());
    // The first row sets the width, so there must be at least one row and the others should be of
    // the same length.
    const int width = static_cast<int>(rows.begin()->size());
    Texture2D& texture = ObjectStore::Create<Texture2D>(width, height);
    texture.SetFilterMode(FilterMode::Point);
    int y = 0;
    for (const auto& row : rows) {
      int x = 0;
      for (const Color& color : row) texture.SetPixel(x++, y, color);
      ++y;
    }
    return texture;
  }
  // Corner is the lower left of the image in canvas units. A null sprite is allowed and gives a
  // plain rectangle in the image's colour.
  Image& Draw(Sprite* sprite, Vec2 corner, Vec2 size) {
    Image& image = AddElement<Image>(canvas.transform(), "image", corner, size);
    image.SetSprite(sprite);
    return image;
  }
  // The colour of each (x, y) after a frame.
  void ExpectPixels(std::initializer_list<std::pair<Vec2, Color>> expected) {
    // Changes made to the images show only in a newly drawn frame, so a step comes before the
    // pixels are read.
    Step();
    const RenderTexture& frame = *ScreenCapture::lastFrame();
    for (const auto& [at, color] : expected) {
      const Color got = frame.GetPixel(static_cast<int>(at.x), static_cast<int>(at.y));
      EXPECT_EQ(got, color) << "pixel (" << at.x << ", " << at.y << ") is (" << got.r << ", "
                            << got.g << ", " << got.b << ")";
    }
  }

  Canvas& canvas;
  const Color r = Color::red;
  const Color b = Color::blue;
  const Color k = Color::black;
};

TEST_F(ImageTest, ASlicedImageKeepsItsBordersAndStretchesItsMiddle) {
  Texture2D& texture = Picture({{b, b, b}, {b, r, b}, {b, b, b}});
  // Ten pixels per unit: each one-pixel border is ten canvas units.
  Sprite& sprite = Sprite::Create(texture, Rect(0, 0, 3, 3), {0.5f, 0.5f}, 10.0f, 0,
                                  SpriteMeshType::FullRect, Vec4(1, 1, 1, 1));
  Draw(&sprite, {100, 100}, {60, 40}).SetType(ImageType::Sliced);
  // The rect spans x 100 to 160 and y 100 to 140, so the borders take 100 to 110 and 150 to 160
  // across, 100 to 110 and 130 to 140 upwards. The points at x 111 and 148 are just inside the red
  // middle, and x 150 is the first column of the right border.
  ExpectPixels({{{105, 120}, b},
                {{111, 120}, r},
                {{148, 129}, r},
                {{150, 120}, b},
                {{130, 105}, b},
                {{130, 135}, b},
                {{130, 115}, r},
                {{161, 120}, k}});
  // A rect smaller than its borders shrinks them in proportion.
  Image& small = Draw(&sprite, {300, 100}, {10, 40});
  // Two borders of 10 do not fit a width of 10, so each shrinks to 5. They meet at x 305 and leave
  // no red between them.
  small.SetType(ImageType::Sliced);
  ExpectPixels({{{304, 120}, b}, {{305, 120}, b}, {{309, 120}, b}});
}

TEST_F(ImageTest, ATiledImageRepeatsTheSpriteAtItsSizeAndCutsTheLastTile) {
  Texture2D& texture = Picture({{r, b}});
  Sprite& sprite =
      Sprite::Create(texture, Rect(0, 0, 2, 1), {0.5f, 0.5f}, 10.0f, 0, SpriteMeshType::FullRect);
  Draw(&sprite, {0, 0}, {50, 10}).SetType(ImageType::Tiled);
  // Two pixels at ten per unit make a tile 20 wide, 10 of red and 10 of blue. A width of 50 holds
  // two whole tiles and the red half of a third, so x 40 to 50 is red and x 50 is already outside.
  ExpectPixels({{{5, 5}, r},
                {{15, 5}, b},
                {{25, 5}, r},
                {{35, 5}, b},
                {{45, 5}, r},
                {{49, 5}, r},
                {{50, 5}, k}});

  // A rect far from its pivot, of tiles too small to move a coordinate out there, still ends.
  Texture2D& dot = Picture({{r}});
  Image& far = Draw(
      &Sprite::Create(dot, Rect(0, 0, 1, 1), {0.5f, 0.5f}, 100.0f, 0, SpriteMeshType::FullRect),
      {0, 0}, {1, 1e6f});
  far.SetType(ImageType::Tiled);
  // The pivot puts the rect about 1e8 units from its origin, where neighbouring floats are 8
  // apart. Adding a tile of 1 unit there leaves a coordinate unchanged, so a loop that only
  // stepped the coordinate would not end. No pixel is checked: it is enough that the step returns.
  far.rectTransform().SetPivot({1e8f, 100.0f});
  Step();
}

TEST_F(ImageTest, AFilledImageShowsItsAmountFromItsOrigin) {
  struct Case {
    const char* what;
    FillMethod method;
    // The meaning depends on the method, as the cases show: left 0 and right 1, bottom 0 and top
    // 1, and for the radial fill bottom 0, right 1 and top 2.
    int origin;
    float amount;
    bool clockwise;
    Vec2 shown, hidden;  // offsets in a 100 x 100 image
  };
  // The two offsets lie on either side of the fill's edge. A horizontal fill of 0.3 from the left
  // covers 0 to 30, so 25 is shown and 35 hidden. A quarter clockwise from the top covers the
  // upper right quadrant alone.
  const Case cases[] = {
      {"horizontal from the right", FillMethod::Horizontal, 1, 0.5f, true, {75, 50}, {25, 50}},
      {"horizontal from the left", FillMethod::Horizontal, 0, 0.3f, true, {25, 50}, {35, 50}},
      {"vertical from the bottom", FillMethod::Vertical, 0, 0.25f, true, {50, 20}, {50, 30}},
      {"vertical from the top", FillMethod::Vertical, 1, 0.25f, true, {50, 80}, {50, 70}},
      {"radial quarter from the top, clockwise",
       FillMethod::Radial360,
       2,
       0.25f,
       true,
       {75, 75},
       {25, 75}},
      {"radial half from the bottom, anticlockwise",
       FillMethod::Radial360,
       0,
       0.5f,
       false,
       {75, 25},
       {25, 25}},
      {"radial three quarters from the right, clockwise",
       FillMethod::Radial360,
       1,
       0.75f,
       true,
       {25, 75},
       {75, 75}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Image& image = Draw(nullptr, {100, 100}, {100, 100});
    image.SetColor(r);
    image.SetType(ImageType::Filled);
    image.SetFillMethod(c.method);
    image.SetFillOrigin(c.origin);
    image.SetFillAmount(c.amount);
    image.SetFillClockwise(c.clockwise);
    ExpectPixels({{Vec2(100, 100) + c.shown, r}, {Vec2(100, 100) + c.hidden, k}});
    // An amount of 0 must clear even the point that was shown, and 1 must fill even the one that
    // was hidden.
    image.SetFillAmount(0);
    ExpectPixels({{Vec2(100, 100) + c.shown, k}});
    image.SetFillAmount(1);
    ExpectPixels({{Vec2(100, 100) + c.hidden, r}});
    // Every case draws in the same place, so a full image left active would colour the points the
    // next case expects to be black.
    image.sceneObject().SetActive(false);
  }
}

TEST_F(ImageTest, AFillAmountFromContentPastItsEndsFillsNoMoreThanTheWholeImage) {
  struct Case {
    float amount;
    float reads;
  };
  const float infinity = std::numeric_limits<float>::infinity();
  // Values past an end read as that end, and NaN reads as 0. NaN needs its own case because
  // comparisons with it are false, so a plain range check can let it through.
  const Case cases[] = {{5.0f, 1.0f},      {1e30f, 1.0f},
                        {infinity, 1.0f},  {-3.0f, 0.0f},
                        {-infinity, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
  for (const FillMethod method : {FillMethod::Horizontal, FillMethod::Radial360}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message()
                   << "amount " << c.amount << ", method " << static_cast<int>(method));
      Image& image = Draw(nullptr, {100, 100}, {100, 100});
      image.SetColor(r);
      image.SetType(ImageType::Filled);
      image.SetFillMethod(method);
      testing::WriteAsContent(image, "fillAmount", c.amount);
      EXPECT_EQ(image.fillAmount(), c.reads);
      const Color inside = c.reads > 0.0f ? r : k;
      // The first two points are near opposite corners of the image, so both are red only when it
      // is filled whole. The third is to its right, where an amount of 5 taken literally would
      // reach.
      ExpectPixels({{{105, 105}, inside}, {{195, 195}, inside}, {{250, 150}, k}});
      image.sceneObject().SetActive(false);
    }
  }
}

TEST_F(ImageTest, PreservedProportionsAndTexturePartsDrawWhereTheySay) {
  Texture2D& texture = Picture({{r, r}});
  Sprite& sprite =
      Sprite::Create(texture, Rect(0, 0, 2, 1), {0.5f, 0.5f}, 100.0f, 0, SpriteMeshType::FullRect);
  Draw(&sprite, {100, 100}, {100, 100}).SetPreserveAspect(true);
  // A sprite twice as wide as high fits the 100 x 100 rect as 100 x 50 in its middle, from y 125
  // to 175. So 130 and 170 are drawn while 120 and 180 are not.
  ExpectPixels({{{150, 130}, r}, {{150, 170}, r}, {{150, 120}, k}, {{150, 180}, k}});

  TextureImage& part = AddElement<TextureImage>(canvas.transform(), "part", {300, 100}, {40, 40});
  part.SetTexture(&Picture({{r, b}}));
  // This takes the right half of the texture, so its blue pixel fills the whole rect and no red
  // shows at the left.
  part.SetUvRect(Rect(0.5f, 0, 0.5f, 1));
  ExpectPixels({{{305, 120}, b}, {{335, 120}, b}});
}

TEST_F(ImageTest, CanvasGroupsFadeWhatLiesBelowThem) {
  Image& outer = Draw(nullptr, {100, 100}, {100, 100});
  outer.SetColor(r);
  CanvasGroup& outerGroup = outer.sceneObject().AddComponent<CanvasGroup>();
  outerGroup.SetAlpha(0.5f);
  Image& inner = AddElement<Image>(outer.transform(), "inner", {0, 0}, {50, 50});
  inner.SetColor(b);
  CanvasGroup& innerGroup = inner.sceneObject().AddComponent<CanvasGroup>();
  innerGroup.SetAlpha(0.5f);
  // Colours in whole bytes, as the frame stores them.
  const auto expectBytes = [](Vec2 at, int red, int blue) {
    const Color got =
        ScreenCapture::lastFrame()->GetPixel(static_cast<int>(at.x), static_cast<int>(at.y));
    // The margin allows for one byte of rounding in the blend.
    EXPECT_NEAR(got.r * 255.0f, static_cast<float>(red), 1.01f) << at.x << ", " << at.y;
    EXPECT_NEAR(got.b * 255.0f, static_cast<float>(blue), 1.01f) << at.x << ", " << at.y;
  };
  // Half the red over black; a quarter of the blue over that.
  Step();
  // The first point is covered by the outer image alone. At the second the inner one has alpha 0.5
  // x 0.5 = 0.25, which leaves 128 x 0.75 = 96 of red and adds 64 of blue.
  expectBytes({175, 175}, 128, 0);
  expectBytes({125, 125}, 96, 64);
  innerGroup.SetIgnoreParentGroups(true);
  Step();
  // Without its parent's fade the inner image has alpha 0.5, so the red halves to 64 and the blue
  // rises to 128.
  expectBytes({125, 125}, 64, 128);

  // Content's alphas past the ends fade no more than fully and no less than not at all.
  testing::WriteAsContent(outerGroup, "alpha", 5.0f);
  testing::WriteAsContent(innerGroup, "alpha", std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(outerGroup.alpha(), 1.0f);
  EXPECT_EQ(innerGroup.alpha(), 0.0f);
  // Half alpha in the colour makes the clamp visible: a group alpha of 5 would bring the red to
  // full, while 1 keeps it at 128. The inner image, at alpha 0, adds nothing.
  outer.SetColor(Color(1, 0, 0, 0.5f));
  Step();
  expectBytes({175, 175}, 128, 0);
  expectBytes({125, 125}, 128, 0);
}

TEST_F(ImageTest, ACanvasInsideACanvasIsDrawnOnceAsPartOfTheOuterOne) {
  SceneObject& inner = SceneObject::Create("inner", canvas.transform());
  inner.AddComponent<Canvas>();
  // A graphic on a bare object lays out in the rect transform it is given.
  SceneObject& bare = SceneObject::Create("bare", inner.transform());
  Image& image = bare.AddComponent<Image>();
  ASSERT_NE(bare.GetComponent<RectTransform>(), nullptr);
  // The image is centred on (400, 300), so a width of 40 starts at x 380 and the point at 379 is
  // just outside.
  image.rectTransform().SetSizeDelta({40, 40});
  image.SetColor(Color(1, 0, 0, 0.5f));
  // Half red over black once; drawn twice it would be three quarters.
  ExpectPixels({{{400, 300}, Color(128 / 255.0f, 0, 0, 1)}, {{379, 300}, k}});
}

}  // namespace
}  // namespace engine
