/*
 * Checks that masks and rect clips cut both what is drawn and what a pointer hits. A test builds
 * nested images on an overlay canvas, then samples pixels of a freshly stepped frame and asks the
 * event system for hits at the same places. Colours tell which image is on top, with black where
 * nothing was drawn.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/graphics/render_texture.h"
#include "engine/graphics/screen_capture.h"
#include "engine/input/event_system.h"
#include "engine/testing/test_engine.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "ui_test_support.h"

namespace engine {
namespace {

using testing::AddElement;

class MaskTest : public testing::TestEngine {
 protected:
  // ScreenCapture runs from here to the destructor, because PixelAt() reads the last captured
  // frame.
  MaskTest() : canvas(testing::MakeOverlayCanvas()) { ScreenCapture::Begin(); }
  ~MaskTest() override { ScreenCapture::End(); }

  // Keeps the order of the raycast, front to back: a child comes before the parent it is drawn
  // over.
  std::vector<std::string> HitsAt(Vec2 screen) {
    std::vector<RaycastResult> results;
    EventSystem::RaycastAll(screen, results);
    std::vector<std::string> names;
    for (const RaycastResult& result : results) names.push_back(result.object->name());
    return names;
  }
  // Steps a frame before reading, so changes made just before the call are in the picture. Two
  // calls therefore look at two different frames.
  Color PixelAt(int x, int y) {
    Step();
    return ScreenCapture::lastFrame()->GetPixel(x, y);
  }

  Canvas& canvas;
};

TEST_F(MaskTest, AMaskHidesBothTheDrawingAndTheHitsOfWhatLiesOutsideIt) {
  // On the canvas the window spans 100 .. 200 on both axes and the picture 150 .. 250. So 175 lies
  // in both, 225 in the picture alone and 120 in the window alone.
  Image& window = AddElement<Image>(canvas.transform(), "window", {100, 100}, {100, 100});
  window.SetColor(Color::blue);
  Mask& mask = window.sceneObject().AddComponent<Mask>();
  Image& picture = AddElement<Image>(window.transform(), "picture", {50, 50}, {100, 100});
  picture.SetColor(Color::red);

  // Inside the mask the picture shows and is hit; outside it neither.
  EXPECT_EQ(PixelAt(175, 175), Color::red);
  EXPECT_EQ(PixelAt(225, 225), Color::black);
  EXPECT_EQ(PixelAt(120, 120), Color::blue);
  EXPECT_EQ(HitsAt({175, 175}), (std::vector<std::string>{"picture", "window"}));
  EXPECT_TRUE(HitsAt({225, 225}).empty());
  // The clipped edge falls on the mask's edge.
  EXPECT_EQ(PixelAt(199, 150), Color::red);
  // The window's right edge is at 200: pixel 199 is the last one inside.
  EXPECT_EQ(PixelAt(200, 150), Color::black);

  // A hidden mask graphic still clips and is still hit.
  mask.SetShowMaskGraphic(false);
  EXPECT_EQ(PixelAt(120, 120), Color::black);
  EXPECT_EQ(PixelAt(225, 225), Color::black);
  EXPECT_EQ(HitsAt({120, 120}), (std::vector<std::string>{"window"}));

  // Nested clips show only what is inside both; a disabled mask clips nothing.
  RectClip& inner = AddElement<Image>(window.transform(), "inner", {0, 0}, {60, 60})
                        .sceneObject()
                        .AddComponent<RectClip>();
  // The inner clip spans 100 .. 160 and this image 140 .. 240, so 170 is inside the image but cut
  // by the inner clip, and the picture shows there.
  Image& deep = AddElement<Image>(inner.transform(), "deep", {40, 40}, {100, 100});
  deep.SetColor(Color::green);
  EXPECT_EQ(PixelAt(150, 150), Color::green);
  EXPECT_EQ(PixelAt(170, 170), Color::red);
  EXPECT_EQ(HitsAt({170, 170}), (std::vector<std::string>{"picture", "window"}));
  mask.SetEnabled(false);
  inner.SetEnabled(false);
  EXPECT_EQ(PixelAt(225, 225), Color::green);
  // The window ends at 200, so with clipping off it is not among the hits at 225.
  EXPECT_EQ(HitsAt({225, 225}), (std::vector<std::string>{"deep", "picture"}));
}

TEST_F(MaskTest, ARotatedPictureIsCutAlongTheMask) {
  Image& window = AddElement<Image>(canvas.transform(), "window", {100, 100}, {100, 100});
  // Drawn clear, so that the red pixels can come from the picture alone.
  window.SetColor(Color::clear);
  window.sceneObject().AddComponent<RectClip>();
  Image& picture = AddElement<Image>(window.transform(), "picture", {-50, -50}, {200, 200});
  picture.SetColor(Color::red);
  picture.transform().SetLocalEulerAngles({0, 0, 30});
  // The picture turns about its lower-left corner at 50, 50, and the four sampled points all lie
  // inside it once turned. Just the window's bounds of 100 .. 200 separate red from black.
  EXPECT_EQ(PixelAt(150, 150), Color::red);
  EXPECT_EQ(PixelAt(105, 195), Color::red);
  EXPECT_EQ(PixelAt(95, 150), Color::black);
  EXPECT_EQ(PixelAt(150, 205), Color::black);
}

}  // namespace
}  // namespace engine
