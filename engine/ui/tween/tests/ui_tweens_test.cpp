// Tweens of UI elements: each moves its property from where it is to the end over its duration,
// rounds with snapping, and dies with the component it changes without completing.

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/destroy.h"
#include "engine/core/scene_object.h"
#include "engine/graphics/screen.h"
#include "engine/testing/test_engine.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/tween/ui_tweens.h"

namespace engine {
namespace {

class UiTweensTest : public testing::TestEngine {
 protected:
  // The canvas is laid out before a test adds elements, so that they have a parent rect of 800 x
  // 600.
  void SetUp() override {
    TestEngine::SetUp();
    Screen::SetResolution(800, 600);
    SceneObject& canvasObject = SceneObject::Create("canvas");
    canvas = &canvasObject.AddComponent<Canvas>();
    canvas->UpdateLayoutNow();
  }

  // A fresh element under the canvas, stretched with a margin, with an image and a group.
  SceneObject& Element() {
    // With a size delta of -20 and a centred pivot the margin is 10 on each side: offsetMin is
    // {10, 10} and offsetMax {-10, -10}. The expected halfway values are counted from these
    // starts.
    SceneObject& object = SceneObject::Create("element", canvas->transform());
    RectTransform& rect = object.AddComponent<RectTransform>();
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetSizeDelta({-20, -20});
    // Fill starts at 0 and alpha at 1, the opposite ends from those their tweens run to.
    object.AddComponent<Image>().SetFillAmount(0.0f);
    object.AddComponent<CanvasGroup>().SetAlpha(1.0f);
    return object;
  }

  Canvas* canvas = nullptr;
};

// One row of the table below. The tween and the reading are functions of the object, since the
// test makes new elements for each row.
struct Property {
  const char* name;
  std::function<TweenHandle(SceneObject&)> start;  // over 1 s
  std::function<std::vector<float>(SceneObject&)> read;
  std::vector<float> halfway;
  std::vector<float> end;
};

std::vector<float> Of(Vec2 v) { return {v.x, v.y}; }

TEST_F(UiTweensTest, EachTweenMovesItsPropertyToTheEndAndDiesWithItsComponent) {
  // Halfway is the mean of start and end. The lower-left offset goes from {10, 10} to {30, 50}, so
  // {20, 30}; the size from {-20, -20} to {0, 20}, so {-10, 0}; the colour from white to {0, 0, 1,
  // 0}, so {0.5, 0.5, 1, 0.5}.
  const std::vector<Property> properties = {
      {"anchored position",
       [](SceneObject& o) {
         return TweenAnchorPos(*o.GetComponent<RectTransform>(), {40, -20}, 1);
       },
       [](SceneObject& o) { return Of(o.GetComponent<RectTransform>()->anchoredPosition()); },
       {20, -10},
       {40, -20}},
      {"lower-left offset",
       [](SceneObject& o) {
         return TweenOffsetMin(*o.GetComponent<RectTransform>(), {30, 50}, 1);
       },
       [](SceneObject& o) { return Of(o.GetComponent<RectTransform>()->offsetMin()); },
       {20, 30},
       {30, 50}},
      {"upper-right offset",
       [](SceneObject& o) {
         return TweenOffsetMax(*o.GetComponent<RectTransform>(), {10, 10}, 1);
       },
       [](SceneObject& o) { return Of(o.GetComponent<RectTransform>()->offsetMax()); },
       {0, 0},
       {10, 10}},
      {"size",
       [](SceneObject& o) {
         return TweenSizeDelta(*o.GetComponent<RectTransform>(), {0, 20}, 1);
       },
       [](SceneObject& o) { return Of(o.GetComponent<RectTransform>()->sizeDelta()); },
       {-10, 0},
       {0, 20}},
      {"fill amount",
       [](SceneObject& o) { return TweenFillAmount(*o.GetComponent<Image>(), 1, 1); },
       [](SceneObject& o) { return std::vector<float>{o.GetComponent<Image>()->fillAmount()}; },
       {0.5f},
       {1.0f}},
      {"colour",
       [](SceneObject& o) {
         return TweenColor(*o.GetComponent<Image>(), {0, 0, 1, 0}, 1);
       },
       [](SceneObject& o) {
         const Color c = o.GetComponent<Image>()->color();
         return std::vector<float>{c.r, c.g, c.b, c.a};
       },
       {0.5f, 0.5f, 1, 0.5f},
       {0, 0, 1, 0}},
      {"group alpha",
       [](SceneObject& o) { return TweenFade(*o.GetComponent<CanvasGroup>(), 0, 1); },
       [](SceneObject& o) { return std::vector<float>{o.GetComponent<CanvasGroup>()->alpha()}; },
       {0.5f},
       {0.0f}},
  };
  auto expectNear = [](const std::vector<float>& got, const std::vector<float>& want) {
    // Stops this lambda on a mismatch, before the loop could index past the shorter vector.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-3f) << i;
  };
  for (const Property& property : properties) {
    SCOPED_TRACE(property.name);
    SceneObject& element = Element();
    bool completed = false;
    // Linear easing makes the value after half the duration the plain mean.
    property.start(element).SetEase(Ease::Linear).OnComplete([&] { completed = true; });
    StepSeconds(0.5);
    expectNear(property.read(element), property.halfway);
    // 1.1 s in total, a little past the duration, so rounding of the frame times cannot leave the
    // tween unfinished.
    StepSeconds(0.6);
    expectNear(property.read(element), property.end);
    EXPECT_TRUE(completed);

    // A second element, because the first one's tween has already completed and could not show the
    // early death.
    SceneObject& doomed = Element();
    bool killed = false;
    // The first tween set this to true.
    completed = false;
    property.start(doomed).OnComplete([&] { completed = true; }).OnKill([&] { killed = true; });
    // Gets the tween under way before its component goes.
    Step();
    Destroy(doomed);
    // Destroy(), unlike DestroyNow(), does not act at once, so frames are needed for the object to
    // go and the tween to be killed.
    Step(2);
    EXPECT_TRUE(killed);
    EXPECT_FALSE(completed) << "a tween dies with its component, never completing";
    // Counts the first tween as well: a completed one must not linger, or it would show up in the
    // next row too.
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
    DestroyNow(element);
  }
}

TEST_F(UiTweensTest, SnappingWritesWholeUnits) {
  RectTransform& rect = *Element().GetComponent<RectTransform>();
  rect.SetAnchoredPosition({0, 0});
  TweenAnchorPos(rect, {10, -10}, 1, true).SetEase(Ease::Linear);
  // At 0.23 of the way the unrounded values would be about 2.3 and -2.3, so a tween that ignored
  // snapping would fail the checks below.
  StepSeconds(0.23);
  const Vec2 at = rect.anchoredPosition();
  EXPECT_FLOAT_EQ(at.x, std::round(at.x));
  EXPECT_FLOAT_EQ(at.y, std::round(at.y));
  // Together these two bounds show that the tween is under way and neither stuck at its start nor
  // already at its end.
  EXPECT_GT(at.x, 0.0f);
  EXPECT_LT(at.x, 10.0f);
}

}  // namespace
}  // namespace engine
