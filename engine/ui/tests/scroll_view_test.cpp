/*
 * Checks a scroll view's position, dragging, inertia, edge behaviour and change reports. The
 * fixture puts content of 600 x 400 in a viewport of 200 x 100; tests move it through the
 * normalized position or a driven pointer, step the engine, and read the content's anchored
 * position and the view's velocity. Scrolling towards 1 moves the content left and down, so its
 * anchored position runs from 0 to minus the hidden size.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/scene_object.h"
#include "engine/testing/pointer_driver.h"
#include "engine/testing/test_engine.h"
#include "engine/ui/mask.h"
#include "engine/ui/scroll_view.h"
#include "ui_test_support.h"

namespace engine {
namespace {

using testing::AddElement;
using testing::HitArea;

class ScrollViewTest : public testing::TestEngine {
 protected:
  // The viewport covers 100 .. 300 by 100 .. 200 on the screen, which is why the drags below run
  // at y = 150. Both it and the content are hit areas, so a pointer there has something to land
  // on.
  ScrollViewTest() : canvas(testing::MakeOverlayCanvas()), driver(engine()) {
    HitArea& viewport = AddElement<HitArea>(canvas.transform(), "viewport", {100, 100}, {200, 100});
    viewport.sceneObject().AddComponent<RectClip>();
    content =
        &AddElement<HitArea>(viewport.transform(), "content", {0, 0}, {600, 400}).rectTransform();
    scroll = &viewport.sceneObject().AddComponent<ScrollView>();
    scroll->SetContent(content);
  }

  Canvas& canvas;
  testing::PointerDriver driver;
  RectTransform* content = nullptr;
  ScrollView* scroll = nullptr;
};

void ExpectNear(Vec2 got, Vec2 want, float tolerance = 1e-3f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
}

// The anchored position is minus the normalized one times the hidden size. For 600 x 400 the
// hidden size is 400 x 300, so {0.5, 0.25} gives {-200, -75}.
TEST_F(ScrollViewTest, TheNormalizedPositionRunsOverTheContentThatDoesNotFit) {
  struct Case {
    Vec2 contentSize, normalized, anchored;
  };
  // A viewport of 200 x 100; the content's pivot and anchors are at its lower-left corner.
  const Case cases[] = {
      {{600, 400}, {0, 0}, {0, 0}},
      {{600, 400}, {1, 1}, {-400, -300}},
      {{600, 400}, {0.5f, 0.25f}, {-200, -75}},
      {{1200, 100}, {0.1f, 0.0f}, {-100, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.contentSize.x << " x " << c.contentSize.y);
    // Set before the position, which is turned into an offset using the content's current size.
    content->SetSizeDelta(c.contentSize);
    scroll->SetNormalizedPosition(c.normalized);
    ExpectNear(content->anchoredPosition(), c.anchored);
    ExpectNear(scroll->normalizedPosition(), c.normalized);
  }
  // Moving the content moves the position: a quarter of the hidden width.
  content->SetSizeDelta({600, 400});
  content->SetAnchoredPosition({-100, -150});
  ExpectNear(scroll->normalizedPosition(), {0.25f, 0.5f});
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0.25f);
  scroll->SetVerticalNormalizedPosition(1);
  // Setting one axis leaves the other: x stays at -100 while y goes to its end.
  ExpectNear(content->anchoredPosition(), {-100, -300});
  // Content that fits reads 0 and cannot be moved by position.
  content->SetSizeDelta({150, 100});
  content->SetAnchoredPosition({0, 0});
  scroll->SetNormalizedPosition({1, 1});
  ExpectNear(scroll->normalizedPosition(), {0, 0});
}

TEST_F(ScrollViewTest, ADragMovesTheContentAndItsReleaseVelocityDecays) {
  // Leaves the horizontal axis alone to move, so y can be compared exactly with 0.
  scroll->SetVertical(false);
  driver.DownOnScreen(0, {250, 150});
  // Ten moves of 10 pixels, 100 in total and well inside the 400 that can scroll, so no edge holds
  // the content back.
  for (int x = 240; x >= 150; x -= 10) driver.MoveOnScreen(0, {static_cast<float>(x), 150});
  EXPECT_NEAR(content->anchoredPosition().x, -100, 1e-2f);  // under the finger
  driver.Up(0);
  const float afterDrag = content->anchoredPosition().x;
  EXPECT_EQ(content->anchoredPosition().y, 0);
  // Read before any further step, as the decay starts from this value.
  const float released = scroll->velocity().x;
  EXPECT_LT(released, -100);  // it was moving left

  Step(30);  // half a second
  EXPECT_LT(content->anchoredPosition().x, afterDrag - 10);
  // The rate is the share of velocity left after one second. After half a second it is the square
  // root of 0.135, about 0.37; the tolerance is a tenth of the release speed.
  EXPECT_NEAR(scroll->velocity().x, released * std::pow(0.135f, 0.5f), std::abs(released) * 0.1f);
  StepSeconds(10);
  // Exactly 0, although a pure decay would still leave a tiny remainder: a slow enough velocity
  // has to be cut off.
  EXPECT_EQ(scroll->velocity().x, 0);
  EXPECT_GE(content->anchoredPosition().x, -400);  // never past the end for long

  // Without inertia the content stops where it was let go.
  scroll->SetInertia(false);
  // Starts from the middle, at -200, so that a pull from an edge cannot move the content after
  // release.
  scroll->SetHorizontalNormalizedPosition(0.5f);
  driver.DragOnScreen({200, 150}, {250, 150}, 5);
  const float stopped = content->anchoredPosition().x;
  Step(10);
  EXPECT_EQ(content->anchoredPosition().x, stopped);
}

TEST_F(ScrollViewTest, ADecelerationRateFromContentPastItsEndsNeitherSpeedsUpNorBreaksTheMove) {
  scroll->SetVertical(false);
  // Without edges, the rate alone decides what happens to the velocity after release.
  scroll->SetMovementType(MovementType::Unrestricted);
  struct Case {
    float rate;
    float reads;
  };
  const Case cases[] = {
      {2.0f, 1.0f}, {-1.0f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "rate " << c.rate);
    content->SetAnchoredPosition({0, 0});
    // Written past the setter, so the range 0 .. 1 has to be enforced on reading; NaN reads as 0.
    testing::WriteAsContent(*scroll, "decelerationRate", c.rate);
    EXPECT_EQ(scroll->decelerationRate(), c.reads);
    driver.DragOnScreen({250, 150}, {150, 150}, 5);
    const float released = scroll->velocity().x;  // none left at a rate of 0
    StepSeconds(2);
    // One NaN in the velocity would spread to the position and stay there.
    EXPECT_TRUE(std::isfinite(content->anchoredPosition().x));
    EXPECT_LE(std::abs(scroll->velocity().x), std::abs(released) + 1e-3f);
  }
}

TEST_F(ScrollViewTest, ElasticContentPulledPastAnEdgeSpringsBackAndClampedContentStops) {
  driver.DragOnScreen({150, 150}, {250, 150}, 10);  // pull the left edge right
  const float pulled = content->anchoredPosition().x;
  EXPECT_GT(pulled, 0);
  EXPECT_LT(pulled, 100);  // against resistance
  StepSeconds(2);
  EXPECT_NEAR(content->anchoredPosition().x, 0, 0.5f);

  scroll->SetMovementType(MovementType::Clamped);
  driver.DragOnScreen({150, 150}, {250, 150}, 10);
  // Clamped content does not give at all, so this is exact, unlike the elastic pull above.
  EXPECT_EQ(content->anchoredPosition().x, 0);
  driver.DragOnScreen({250, 150}, {100, 150}, 10);
  StepSeconds(3);
  EXPECT_GE(content->anchoredPosition().x, -400);
  // The finger covered 150; inertia must have carried the content further, but not past the end at
  // -400.
  EXPECT_LT(content->anchoredPosition().x, -150);
}

TEST_F(ScrollViewTest, ValueChangesAreReported) {
  int reports = 0;
  Vec2 last;
  scroll->onValueChanged() += Lambda([&](Vec2 value) {
    ++reports;
    last = value;
  });
  // Lets any report caused by setting up the view arrive first, then the count starts afresh.
  Step();
  reports = 0;
  scroll->SetNormalizedPosition({0.5f, 0.5f});
  Step();
  // A second frame with no movement must not repeat the report.
  Step();
  EXPECT_EQ(reports, 1);
  ExpectNear(last, {0.5f, 0.5f});
}

}  // namespace
}  // namespace engine
