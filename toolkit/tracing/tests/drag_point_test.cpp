#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "engine/log/log_capture.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"
#include "toolkit/splines/spline_geometry.h"
#include "tracing_test_support.h"

namespace Zarn::Game::LearnWrite::testing {
namespace {

using Strings = std::vector<std::string>;

// The point of the stroke at global u, in world space.
engine::Vec3 On(const Splines::ZarnSpline& stroke, float u) {
  Splines::Core::ZarnSplineGeometry geometry;
  stroke.CopyToWorld(geometry);
  return geometry.GetPointInfo(u).position;
}

class DragPointTest : public TracingTest {};

TEST_F(DragPointTest, TheThumbStartsOnTheFirstPointAndFollowsAStraightStroke) {
  DragPoint& thumb = Thumb(StraightStroke());
  EXPECT_EQ(thumb.transform().position(), engine::Vec3(-4, 0, 0));
  EXPECT_TRUE(correct());

  driver.Down(0, {-4, 0, 0});
  driver.Move(0, {-4, 0.05f, 0});  // under the drag threshold: no drag yet
  driver.Move(0, {-3, 0, 0});      // begins the drag; the whole segment is searched
  driver.Move(0, {-2, 0.5f, 0});
  driver.Up(0);
  EXPECT_EQ(Take(), (Strings{"amount 0.125", "amount 0.250", "end"}));
  EXPECT_EQ(thumb.transform().position(), engine::Vec3(-2, 0, 0));
  EXPECT_FLOAT_EQ(thumb.amount(), 0.25f);
  EXPECT_TRUE(correct());
}

// What a listener sees when it is told: a wrong move is reported while its gesture still runs
// and before "Correct" goes false; an accepted step after the thumb has moved, the progress is set
// and "Correct" is true again.
TEST_F(DragPointTest, ListenersSeeEachStepInTheOrderItIsMade) {
  DragPoint& thumb = Thumb(StraightStroke());
  struct Seen {
    float amount;
    float x;
    bool dragging;
    bool correct;
  };
  std::vector<Seen> seen;
  const auto look = [&](float) {
    seen.push_back({thumb.amount(), thumb.transform().position().x, events->dragging(), correct()});
  };
  thumb.OnIncorrectAmount += engine::Lambda(look);
  thumb.OnUpdateAmount += engine::Lambda(look);

  driver.Down(0, {-4, 0, 0});
  driver.Move(0, {-3, 1, 0});  // off the stroke: wrong
  driver.Up(0);
  driver.Down(0, {-4, 0, 0});
  driver.Move(0, {-2, 0, 0});  // a new gesture, accepted
  driver.Up(0);
  EXPECT_EQ(Take(), (Strings{"wrong 0.125", "amount 0.250", "end"}));
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_FLOAT_EQ(seen[0].amount, 0.0f);
  EXPECT_FLOAT_EQ(seen[0].x, -4.0f);
  EXPECT_TRUE(seen[0].dragging);
  EXPECT_TRUE(seen[0].correct);
  EXPECT_FLOAT_EQ(seen[1].amount, 0.25f);
  EXPECT_FLOAT_EQ(seen[1].x, -2.0f);
  EXPECT_TRUE(seen[1].dragging);
  EXPECT_TRUE(seen[1].correct);
}

TEST_F(DragPointTest, AFingerOnTheFirstPointReportsZero) {
  DragPoint& thumb = Thumb(StraightStroke());
  thumb.ApplyThumbProjection({-4, 0, 0}, true);
  EXPECT_EQ(Take(), Strings{"amount 0.000"});
}

TEST_F(DragPointTest, StrictModeIgnoresASmallStepBackAndCancelsOnALargeOne) {
  Thumb(StraightStroke());
  driver.Down(0, {-4, 0, 0});
  driver.Move(0, {-2, 0, 0});     // 0.25
  driver.Move(0, {-2.8f, 0, 0});  // 0.15: 0.1 behind, ignored
  EXPECT_EQ(Take(), Strings{"amount 0.250"});
  EXPECT_TRUE(correct());

  driver.Move(0, {-3.6f, 0, 0});  // 0.05: 0.2 behind, a wrong move
  EXPECT_EQ(Take(), Strings{"wrong 0.050"});
  EXPECT_FALSE(correct());
  EXPECT_FALSE(events->dragging());

  driver.Move(0, {0, 0, 0});  // the rest of the gesture is ignored, and no drag end follows
  driver.Up(0);
  EXPECT_EQ(Take(), Strings{});
}

TEST_F(DragPointTest, StrictModeRejectsAFingerOffTheStrokeAndANewGestureGoesOn) {
  DragPoint& thumb = Thumb(StraightStroke());
  driver.Down(0, {-4, 0, 0});
  driver.Move(0, {-3, 1, 0});  // one unit to the side
  driver.Move(0, {-2, 0, 0});
  driver.Up(0);
  EXPECT_EQ(Take(), Strings{"wrong 0.125"});
  EXPECT_FALSE(correct());
  EXPECT_FLOAT_EQ(thumb.amount(), 0.0f);

  // The child starts again on the thumb where it stands.
  driver.Down(0, {-4, 0, 0});
  driver.Move(0, {-3, 0, 0});
  driver.Up(0);
  EXPECT_EQ(Take(), (Strings{"amount 0.125", "end"}));
  EXPECT_TRUE(correct());
}

TEST_F(DragPointTest, LenientModeFollowsOffTheStrokeAndIgnoresBackwardMoves) {
  DragPoint& thumb = Thumb(StraightStroke(), {.softError = true});
  driver.Down(0, {-4, 0, 0});
  driver.Move(0, {-3, 1, 0});  // off the stroke but ahead
  EXPECT_EQ(Take(), Strings{"amount 0.125"});
  EXPECT_FALSE(correct());
  EXPECT_EQ(thumb.transform().position(), engine::Vec3(-3, 0, 0));

  driver.Move(0, {-3.9f, 0, 0});  // far behind: ignored, the gesture goes on
  driver.Move(0, {-2, 0, 0});
  driver.Up(0);
  EXPECT_EQ(Take(), (Strings{"amount 0.250", "end"}));
  EXPECT_TRUE(correct());
}

TEST_F(DragPointTest, OnACurvedStrokeTheWindowLimitsHowFarTheThumbMovesEachWay) {
  Splines::ZarnSpline& stroke = CurvedStroke();
  DragPoint& thumb = Thumb(stroke);
  driver.Down(0, On(stroke, 0.0f));
  driver.Move(0, On(stroke, 0.3f));  // inside the window's segment: followed in one step
  EXPECT_NEAR(thumb.amount(), 0.3f, 2e-3f);
  driver.Move(0, On(stroke, 0.48f));
  EXPECT_NEAR(thumb.amount(), 0.48f, 2e-3f);

  // In the next segment the window's end holds: 0.48 + 0.05.
  driver.Move(0, On(stroke, 0.56f));
  EXPECT_NEAR(thumb.amount(), 0.53f, 1e-4f);
  Take();

  // Backwards the window's start holds: at most 0.05 behind, so the move is ignored.
  driver.Move(0, On(stroke, 0.45f));
  EXPECT_EQ(Take(), Strings{});
  EXPECT_NEAR(thumb.amount(), 0.53f, 1e-4f);
  EXPECT_TRUE(correct());
}

TEST_F(DragPointTest, ACompleteStrokeIgnoresFurtherDrags) {
  DragPoint& thumb = Thumb(StraightStroke());
  thumb.UpdateAmount(1.0f);
  Take();
  thumb.ApplyThumbProjection({0, 0, 0}, true);
  thumb.ApplyThumbProjection({0, 3, 0}, true);
  EXPECT_EQ(Take(), Strings{});
  EXPECT_FLOAT_EQ(thumb.amount(), 1.0f);
}

TEST_F(DragPointTest, TheViewShakesSidewaysToTheStrokeWhereTheWrongMoveWas) {
  Thumb(StraightStroke(), {.shake = true});
  driver.Down(0, {-4, 0, 0});
  driver.Move(0, {-3, 1, 0});  // wrong at 0.125, where the stroke runs along x
  driver.Up(0);
  normal->SetEnabled(true);  // as the thumb's content does when the wrong move shows
  EXPECT_TRUE(normal->active());
  EXPECT_FLOAT_EQ(normal->u, 0.125f);
  float widest = 0.0f;
  for (int frame = 0; frame < 30; ++frame) {
    Step();
    EXPECT_NEAR(view->localPosition().x, 0.0f, 1e-5f);
    widest = std::max(widest, std::fabs(view->localPosition().y));
  }
  EXPECT_GT(widest, 0.05f);
  EXPECT_LE(widest, 0.1f + 1e-5f);

  normal->SetEnabled(false);  // mid-shake: stopped and put back
  EXPECT_FALSE(normal->active());
  EXPECT_EQ(view->localPosition(), engine::Vec3());
  Step(5);
  EXPECT_EQ(view->localPosition(), engine::Vec3());
}

struct TapCase {
  const char* name;
  ThumbOptions options;
  Strings expected;
};

class DragPointTapTest : public TracingTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(DragPointTapTest, ATapCompletesOnlyADotStrokeOrAOneClickThumb) {
  DragPoint& thumb = Thumb(StraightStroke(), GetParam().options);
  driver.Tap({-4, 0, 0});
  EXPECT_EQ(Take(), GetParam().expected);
  EXPECT_FLOAT_EQ(thumb.amount(), GetParam().expected.empty() ? 0.0f : 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Taps, DragPointTapTest,
    ::testing::Values(TapCase{"Plain", {}, {}},
                      TapCase{"DotStroke", {.pointShape = true}, {"amount 1.000"}},
                      TapCase{"OneClick", {.oneClick = true}, {"amount 1.000"}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(DragPointTest, RaycastMeetsThePlaneOfTheStroke) {
  camera.transform().SetPosition({1, 1, -10});
  const engine::Vec2 screen = camera.WorldToScreenPoint({1.5f, -2, 0}).xy();
  const engine::Vec2 hit = DragPoint::Raycast(camera, screen);
  EXPECT_NEAR(hit.x, 1.5f, 1e-4f);
  EXPECT_NEAR(hit.y, -2.0f, 1e-4f);
}

// Auto-complete: a drag that ends past the condition glides to the end by the thumb's animation.
class AutoCompleteTest : public TracingTest {
 protected:
  // Drags the thumb of the straight stroke from the start to `u` and lifts the finger.
  void DragTo(float u) {
    driver.Down(0, {-4, 0, 0});
    for (float at = 0.1f; at < u; at += 0.1f) driver.Move(0, {-4 + 8 * at, 0, 0});
    driver.Move(0, {-4 + 8 * u, 0, 0});
    driver.Up(0);
  }
};

TEST_F(AutoCompleteTest, ADragEndingPastTheConditionGlidesToTheEndAndKeepsReporting) {
  DragPoint& thumb = Thumb(StraightStroke(), {.autoComplete = true});
  DragTo(0.85f);
  EXPECT_TRUE(autoComplete->completeActive());
  Take();

  std::vector<float> reported;
  thumb.OnUpdateAmount += engine::Lambda([&reported](float u) { reported.push_back(u); });
  Step(40);  // the glide takes half a second (30 frames); the reports go on after it
  ASSERT_EQ(reported.size(), 40u);
  for (std::size_t i = 1; i < reported.size(); ++i) EXPECT_GE(reported[i], reported[i - 1]);
  EXPECT_GT(reported.front(), 0.85f);
  EXPECT_LT(reported.front(), 0.9f);
  EXPECT_EQ(reported.back(), 1.0f);
  EXPECT_EQ(reported[reported.size() - 2], 1.0f) << "a complete thumb reports after every frame";
  EXPECT_EQ(thumb.transform().position(), engine::Vec3(4, 0, 0));
  EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("Glide"));
}

TEST_F(AutoCompleteTest, ADragEndingBelowTheConditionDoesNothing) {
  DragPoint& thumb = Thumb(StraightStroke(), {.autoComplete = true});
  DragTo(0.75f);
  Take();
  Step(40);
  EXPECT_FALSE(autoComplete->completeActive());
  EXPECT_EQ(Take(), Strings{});
  EXPECT_FLOAT_EQ(thumb.amount(), 0.75f);
  EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("Idle"));
}

TEST_F(AutoCompleteTest, WithoutItsStrokeTheGlideReportsButLeavesTheThumbWhereItIs) {
  DragPoint& thumb = Thumb(StraightStroke(), {.autoComplete = true, .autoCompleteStroke = false});
  EXPECT_TRUE(logs().Contains(engine::LogLevel::Error, "DragPointAutoComplete 'thumb'"));
  DragTo(0.85f);
  Step(40);
  EXPECT_EQ(thumb.amount(), 1.0f);
  EXPECT_NEAR(thumb.transform().position().x, 2.8f, 1e-4f);
  EXPECT_EQ(thumb.transform().position().y, 0.0f);
}

struct ConditionCase {
  const char* name;
  float endedAt;
  bool glides;
};

class AutoCompleteConditionTest : public AutoCompleteTest,
                                  public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(AutoCompleteConditionTest, OnlyADragEndingFromTheConditionUpToBeforeTheEndGlides) {
  DragPoint& thumb = Thumb(StraightStroke(), {.autoComplete = true});
  thumb.UpdateAmount(GetParam().endedAt);
  autoComplete->TryComplete({});
  Step(2);
  EXPECT_EQ(autoComplete->completeActive(), GetParam().glides);
  EXPECT_EQ(animator->GetCurrentStateInfo(0).IsName("Glide"), GetParam().glides);
}

INSTANTIATE_TEST_SUITE_P(Conditions, AutoCompleteConditionTest,
                         ::testing::Values(ConditionCase{"Below", 0.79f, false},
                                           ConditionCase{"AtTheCondition", 0.8f, true},
                                           ConditionCase{"AlmostComplete", 0.99f, true},
                                           ConditionCase{"Complete", 1.0f, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(AutoCompleteTest, AWrongMoveEndsTheGestureWithoutAutoCompletion) {
  DragPoint& thumb = Thumb(StraightStroke(), {.autoComplete = true});
  driver.Down(0, {-4, 0, 0});
  for (float at = 0.1f; at < 0.95f; at += 0.1f) driver.Move(0, {-4 + 8 * at, 0, 0});
  driver.Move(0, {3.2f, 2, 0});  // at 0.9, off the stroke
  driver.Up(0);
  const Strings trace = Take();
  ASSERT_FALSE(trace.empty());
  EXPECT_EQ(trace.back(), "wrong 0.900");
  Step(40);
  EXPECT_FALSE(autoComplete->completeActive());
  EXPECT_EQ(Take(), Strings{});
  EXPECT_NEAR(thumb.amount(), 0.9f, 1e-5f);
}

}  // namespace
}  // namespace Zarn::Game::LearnWrite::testing
