#include <gtest/gtest.h>

#include <vector>

#include "engine/present/picture_fit.h"

namespace engine {
namespace {

TEST(PictureFitTest, ThePictureFillsTheWindowOnOneSideAndIsCentredOnTheOther) {
  struct Case {
    int screenWidth, screenHeight, windowWidth, windowHeight;
    PictureRect expected;
  };
  const std::vector<Case> cases = {
      {1920, 1080, 1920, 1080, {0, 0, 1920, 1080}},    // the same size
      {1920, 1080, 960, 540, {0, 0, 960, 540}},        // the same aspect, smaller
      {1920, 1080, 1920, 1440, {0, 180, 1920, 1080}},  // taller: bars above and below
      {1920, 1080, 2560, 1080, {320, 0, 1920, 1080}},  // wider: bars left and right
      {320, 180, 801, 360, {80, 0, 640, 360}},         // an odd pixel left over goes right
      {1080, 1920, 1920, 1080, {656, 0, 608, 1080}},   // portrait in landscape (607.5 rounds up)
      {1920, 1080, 1, 1, {0, 0, 1, 1}},                // never smaller than a pixel
      {1920, 1080, 0, 600, {}},                        // a window without area
      {0, 1080, 800, 600, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screenWidth << "x" << c.screenHeight << " in "
                                    << c.windowWidth << "x" << c.windowHeight);
    const PictureRect fitted =
        FitPicture(c.screenWidth, c.screenHeight, c.windowWidth, c.windowHeight);
    EXPECT_EQ(fitted.x, c.expected.x);
    EXPECT_EQ(fitted.y, c.expected.y);
    EXPECT_EQ(fitted.width, c.expected.width);
    EXPECT_EQ(fitted.height, c.expected.height);
  }
}

TEST(PictureFitTest, WindowPointsBecomeScreenPointsFromTheBottomLeft) {
  // A 320 x 180 screen shown twice as large between bars 80 pixels wide.
  const PictureRect picture{80, 0, 640, 360};
  struct Case {
    Vec2 window;
    Vec2 screen;
  };
  const std::vector<Case> cases = {
      {{80, 0}, {0, 180}},        // the picture's top-left corner
      {{720, 360}, {320, 0}},     // its bottom-right corner
      {{400, 180}, {160, 90}},    // its centre
      {{81, 359}, {0.5f, 0.5f}},  // the bottom-left screen pixel's centre
      {{10, 100}, {0, 130}},      // on the left bar: the screen's left edge
      {{790, -20}, {320, 180}},   // past the right bar and the top: the nearest corner
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "window (" << c.window.x << ", " << c.window.y << ")");
    const Vec2 screen = WindowToScreen(c.window, picture, 320, 180);
    EXPECT_FLOAT_EQ(screen.x, c.screen.x);
    EXPECT_FLOAT_EQ(screen.y, c.screen.y);
  }
  const Vec2 none = WindowToScreen({5, 5}, PictureRect{}, 320, 180);
  EXPECT_EQ(none.x, 0.0f);
  EXPECT_EQ(none.y, 0.0f);
}

}  // namespace
}  // namespace engine
