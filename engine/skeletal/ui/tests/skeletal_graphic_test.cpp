// The UI's skeleton graphic: it plays on the skeletal module's update like the world's skeleton
// and draws its bounds inside its rect on a canvas.

#include "engine/skeletal/ui/skeletal_graphic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/destroy.h"
#include "engine/core/instantiate.h"
#include "engine/core/object_store.h"
#include "engine/core/scene_object.h"
#include "engine/graphics/image_codec.h"
#include "engine/graphics/material.h"
#include "engine/graphics/rasterizer.h"
#include "engine/graphics/render_texture.h"
#include "engine/graphics/screen.h"
#include "engine/graphics/screen_capture.h"
#include "engine/graphics/shader.h"
#include "engine/graphics/texture2d.h"
#include "engine/reflect/program_types.h"
#include "engine/reflect/type_registry.h"
#include "engine/testing/test_engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 96;

Texture2D& PlainTexture(Color left, Color right) {
  Texture2D& page = ObjectStore::Create<Texture2D>(2, 1);
  page.SetFilterMode(FilterMode::Point);
  page.SetPixel(0, 0, left);
  page.SetPixel(1, 0, right);
  return page;
}

class SkeletalGraphicTest : public testing::TestEngine {
 protected:
  void SetUp() override {
    TestEngine::SetUp();
    Screen::SetResolution(kWidth, kHeight);
    canvas = &SceneObject::Create("Canvas").AddComponent<Canvas>();
    // The atlas page: left half red, right half blue.
    atlas = &ObjectStore::Create<Material>(*Shader::Find(BuiltinShaders::kSprite));
    atlas->SetMainTexture(&PlainTexture(Color::red, Color::blue));
    data = &ObjectStore::Create<SkeletalData>();
    data->SetName("hero");
    data->SetAnimations({{"idle", 0.51f, {}}, {"surprise", 0.31f, {}}});
    data->SetBounds(Rect(-2, -1, 4, 2));  // twice as wide as high
    data->SetAtlasMaterials({atlas});
  }

  // A skeleton element with its lower-left corner at `corner` of the canvas, awake and
  // playing idle in a loop.
  SkeletalGraphic& Make(Vec2 corner, Vec2 size) {
    SceneObject& object = SceneObject::Create("hero", canvas->transform());
    object.SetActive(false);
    RectTransform& rect = object.AddComponent<RectTransform>();
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({0, 0});
    rect.SetPivot({0, 0});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(corner);
    SkeletalGraphic& skeleton = object.AddComponent<SkeletalGraphic>();
    skeleton.SetSkeletonData(data);
    skeleton.SetAnimationName("idle");
    skeleton.SetLoop(true);
    object.SetActive(true);  // wakes: Initialize plays the idle
    return skeleton;
  }

  Canvas* canvas = nullptr;
  Material* atlas = nullptr;
  SkeletalData* data = nullptr;
};

TEST_F(SkeletalGraphicTest, ATrackPlayedOnceCompletesOnceOnTheSkeletonsOwnUpdate) {
  SkeletalGraphic& skeleton = Make({0, 0}, {40, 20});
  ASSERT_TRUE(skeleton.isValid());
  EXPECT_NE(ProgramTypes::Registry().Find("Engine.UI.SkeletalGraphic"), nullptr);
  // As a periodic replay does it: track 0, not looping.
  const std::shared_ptr<SkeletalTrack> entry = skeleton.state().SetAnimation(0, "surprise", false);
  ASSERT_NE(entry, nullptr);
  int completes = 0;
  int ends = 0;
  entry->onComplete += Lambda([&completes](SkeletalTrack&) { ++completes; });
  entry->onEnd += Lambda([&ends](SkeletalTrack&) { ++ends; });
  Step(18);  // 0.3 s
  EXPECT_EQ(completes, 0);
  Step(2);
  EXPECT_EQ(completes, 1) << "0.31 s of surprise";
  Step(60);
  EXPECT_EQ(completes, 1) << "it holds at its end";
  EXPECT_EQ(ends, 0);
  skeleton.state().SetAnimation(0, "surprise", false);  // the next replay
  EXPECT_EQ(ends, 1) << "the replaced entry ends";

  // A copy plays a state of its own from the same data and name.
  SkeletalGraphic& copy = Instantiate(skeleton);
  ASSERT_TRUE(copy.isValid());
  EXPECT_NE(&copy.state(), &skeleton.state());
  EXPECT_EQ(copy.state().GetCurrent(0)->animationName(), "idle");
  Step(31);
  EXPECT_EQ(copy.state().GetCurrent(0)->completedLoops(), 1) << "the copy joins the update";
}

TEST_F(SkeletalGraphicTest, SwitchedOffItHoldsItsPoseWhileAManualUpdateStillMovesIt) {
  SkeletalGraphic& skeleton = Make({0, 0}, {40, 20});
  int completes = 0;
  skeleton.state().onComplete += Lambda([&completes](SkeletalTrack&) { ++completes; });
  Step(31);
  EXPECT_EQ(completes, 1);
  const float held = skeleton.state().GetCurrent(0)->trackTime;

  skeleton.SetEnabled(false);
  Step(60);
  EXPECT_EQ(skeleton.state().GetCurrent(0)->trackTime, held) << "no update of its own";
  skeleton.Update(0.6f);
  EXPECT_EQ(completes, 2) << "by hand";
  EXPECT_NEAR(skeleton.state().GetCurrent(0)->trackTime, held + 0.6f, 1e-5f);

  skeleton.SetEnabled(true);
  Step(31);
  EXPECT_EQ(completes, 3) << "on again";

  // Destroyed, it leaves the update at once.
  Destroy(skeleton);
  Step(60);
  EXPECT_EQ(completes, 3);
}

// Where the bounds go inside a rect, kept in proportion and centred.
TEST_F(SkeletalGraphicTest, TheBoundsFitTheRectInProportion) {
  SkeletalGraphic& skeleton = Make({0, 0}, {40, 20});
  struct Case {
    Rect bounds;
    Rect rect;
    Rect drawn;
  };
  const Case cases[] = {
      {Rect(-2, -1, 4, 2), Rect(0, 0, 72, 48), Rect(0, 6, 72, 36)},    // wider: fits by width
      {Rect(-2, -1, 4, 2), Rect(10, 0, 80, 20), Rect(30, 0, 40, 20)},  // narrower: by height
      {Rect(0, 0, 3, 3), Rect(-5, -5, 10, 20), Rect(-5, 0, 10, 10)},   // square
      {Rect(0, 0, 0, 3), Rect(0, 0, 10, 10), Rect()},                  // empty bounds
      {Rect(0, 0, 3, 3), Rect(0, 0, 0, 10), Rect()},                   // empty rect
  };
  for (const Case& c : cases) {
    data->SetBounds(c.bounds);
    EXPECT_EQ(skeleton.DrawnRect(c.rect), c.drawn)
        << c.rect.x << "," << c.rect.y << " " << c.rect.width << "x" << c.rect.height;
  }
  skeleton.SetSkeletonData(nullptr);
  EXPECT_EQ(skeleton.DrawnRect(Rect(0, 0, 10, 10)), Rect()) << "no data";
}

// The test's own picture: rectangles of whole pixels blended in order over black.
class Picture {
 public:
  Picture() : _pixels(kWidth * kHeight, Color::black) {}
  void FillRect(int x0, int y0, int x1, int y1, Color color) {
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        Color& pixel = _pixels[static_cast<std::size_t>(y * kWidth + x)];
        pixel = Rasterizer::Blend(BlendMode::Alpha, color, pixel);
      }
    }
  }
  Color at(int x, int y) const { return _pixels[static_cast<std::size_t>(y * kWidth + x)]; }

 private:
  std::vector<Color> _pixels;
};

int Byte(float channel) { return static_cast<int>(std::lround(channel * 255.0f)); }

TEST_F(SkeletalGraphicTest, ACapturedFrameShowsEachBoundsQuadWhereItsRectPutsIt) {
  // Plain: red and blue halves, 72 x 36 centred in 72 x 48.
  Make({4, 4}, {72, 48});
  // Mirrored, with a property block halving its colour: 36 x 18 centred in 36 x 88.
  SkeletalGraphic& mirrored = Make({84, 4}, {36, 88});
  mirrored.SetFlipX(true);
  MaterialPropertyBlock half;
  half.SetColor("_Color", Color(0.5f, 0.5f, 0.5f, 1.0f));
  mirrored.SetPropertyBlock(half);
  // The atlas material overridden by a green one, tinted half transparent: 32 x 16 in 32 x 48.
  SkeletalGraphic& shadow = Make({124, 4}, {32, 48});
  Material& green = ObjectStore::Create<Material>(*atlas);
  green.SetMainTexture(&PlainTexture(Color::green, Color::green));
  shadow.SetMaterialOverride(*atlas, &green);
  shadow.SetColor(Color(1, 1, 1, 0.5f));
  // Without data nothing is drawn.
  SkeletalGraphic& empty = Make({0, 60}, {40, 30});
  empty.SetSkeletonData(nullptr);
  empty.Initialize(true);

  ScreenCapture::Begin();
  Step();
  const RenderTexture* frame = ScreenCapture::lastFrame();
  ASSERT_NE(frame, nullptr);
  if (const char* folder = std::getenv("TUFFIN_UI_CAPTURE")) {  // to look at the frame
    const std::vector<std::uint8_t> png = ImageCodec::EncodePng(*frame);
    std::ofstream(std::filesystem::path(folder) / "skeletal_graphic_capture.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  ScreenCapture::End();

  Picture want;
  want.FillRect(4, 10, 40, 46, Color::red);
  want.FillRect(40, 10, 76, 46, Color::blue);
  want.FillRect(84, 39, 102, 57, Color(0, 0, 0.5f, 1));  // the blue half, now on the left
  want.FillRect(102, 39, 120, 57, Color(0.5f, 0, 0, 1));
  want.FillRect(124, 20, 156, 36, Color(0, 1, 0, 0.5f));
  int differing = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const Color got = frame->GetPixel(x, y);
      const Color expected = want.at(x, y);
      const bool same = std::abs(Byte(got.r) - Byte(expected.r)) <= 1 &&
                        std::abs(Byte(got.g) - Byte(expected.g)) <= 1 &&
                        std::abs(Byte(got.b) - Byte(expected.b)) <= 1;
      if (!same && ++differing <= 5) {
        ADD_FAILURE() << "pixel " << x << "," << y << " is " << Byte(got.r) << " " << Byte(got.g)
                      << " " << Byte(got.b) << ", the picture has " << Byte(expected.r) << " "
                      << Byte(expected.g) << " " << Byte(expected.b);
      }
    }
  }
  EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace engine
