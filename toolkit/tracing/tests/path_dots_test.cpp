/*
 * Checks three behaviours that work on rows of dots: hiding passed dots, growing a row with an
 * amount, and running a light along it. Most tests build an inactive row, add and configure the
 * component, and then activate the row, because Awake reads the settings and the children. Dots
 * hidden by the handler or the builder have scale 0, which Visible reads; the light is checked
 * through sprite alpha and the dot index.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/math/color.h"
#include "engine/math/vec3.h"
#include "toolkit/tracing/spline_path_point_builder_amount.h"
#include "toolkit/tracing/spline_path_points_blink_animation.h"
#include "toolkit/tracing/spline_path_points_handler.h"
#include "toolkit/tracing/spline_path_simple_point.h"
#include "tracing_test_support.h"

namespace Zarn::Game::LearnWrite::testing {
namespace {

class PathDotsTest : public TracingTest {
 protected:
  // An inactive row parent with one dot child per position, each of scale 2.
  engine::SceneObject& Row(const std::vector<engine::Vec3>& positions) {
    engine::SceneObject& row = engine::SceneObject::Create("dots");
    // Kept inactive so that Awake waits until the test has set the component's references.
    row.SetActive(false);
    for (const engine::Vec3 position : positions) {
      engine::SceneObject& dot = engine::SceneObject::Create("dot", row.transform());
      dot.transform().SetPosition(position);
      // A scale other than 1 shows whether a dot gets its own scale back or just a default.
      dot.transform().SetLocalScale({2, 2, 2});
      dots.push_back(&dot.transform());
    }
    return row;
  }
  std::vector<bool> Visible() const {
    std::vector<bool> visible;
    for (const engine::Transform* dot : dots) visible.push_back(dot->localScale().x != 0.0f);
    return visible;
  }

  std::vector<engine::Transform*> dots;
};

class PassedDotsTest : public PathDotsTest {
 protected:
  // Dots at u 0.1, 0.4, 0.7 and 1.0 of the straight stroke, watching its thumb.
  void SetUp() override {
    PathDotsTest::SetUp();
    Splines::ZarnSpline& stroke = StraightStroke();
    thumb = &Thumb(stroke);
    // The stroke runs from x -4 to 4, so u = (x + 4) / 8: -3.2 gives 0.1 and 1.6 gives 0.7. The
    // offsets of 0.1 in y show that a dot beside the stroke is projected onto it.
    engine::SceneObject& row = Row({{-3.2f, 0.1f, 0}, {-0.8f, 0, 0}, {1.6f, -0.1f, 0}, {4, 0, 0}});
    handler = &row.AddComponent<SplinePathPointsHandler>();
    handler->SetSpline(&stroke);
    handler->SetDragPoint(thumb);
    // Awake runs here and needs both references: it projects the dots and subscribes to the thumb.
    row.SetActive(true);
  }
  DragPoint* thumb = nullptr;
  SplinePathPointsHandler* handler = nullptr;
};

TEST_F(PassedDotsTest, DotsLandInOrderOnTheStroke) {
  const float expected[] = {0.1f, 0.4f, 0.7f, 1.0f};
  ASSERT_EQ(handler->points().size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(handler->points()[i].projection, expected[i], 1e-4f) << i;
  }
}

TEST_F(PassedDotsTest, ADotHidesWhenTheThumbReachesTheNextOneAndTheLastStays) {
  // 0.45 is past dot 1 at 0.4, so only dot 0 goes.
  thumb->UpdateAmount(0.45f);
  EXPECT_EQ(Visible(), (std::vector<bool>{false, true, true, true}));
  thumb->UpdateAmount(1.0f);
  EXPECT_EQ(Visible(), (std::vector<bool>{false, false, false, true}));
}

TEST_F(PassedDotsTest, AJumpHidesEveryPassedDotInOneReport) {
  // 0.8 passes the dots at 0.4 and 0.7, which takes two turns of the handler's loop.
  thumb->UpdateAmount(0.8f);
  EXPECT_EQ(Visible(), (std::vector<bool>{false, false, true, true}));
}

TEST_F(PathDotsTest, ACrossingStrokeStillGetsItsDotsInOrder) {
  // A loop whose start and end pass through the same place: the window keeps each dot after the
  // one before it, so the last dot lands at the end and not at the start.
  Splines::ZarnSpline& stroke = Stroke({{0, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 0, 0}});
  engine::SceneObject& row = Row({{0, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 0, 0}});
  auto& handler = row.AddComponent<SplinePathPointsHandler>();
  handler.SetSpline(&stroke);
  row.SetActive(true);
  ASSERT_EQ(handler.points().size(), 4u);
  EXPECT_NEAR(handler.points().front().projection, 0.0f, 1e-4f);
  EXPECT_LT(handler.points()[1].projection, handler.points()[2].projection);
  EXPECT_LT(handler.points()[2].projection, handler.points()[3].projection);
}

class GrowingRowTest : public PathDotsTest {
 protected:
  void SetUp() override {
    PathDotsTest::SetUp();
    // Five dots give four steps, so an amount maps to amount x 4.
    engine::SceneObject& row = Row({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}});
    builder = &row.AddComponent<SplinePathPointBuilderAmount>();
    row.SetActive(true);
  }
  void After(float amount) {
    builder->SetAmount(amount);
    // The row follows the new amount in its frame update, so a frame must pass before the checks.
    Step();
  }
  SplinePathPointBuilderAmount* builder = nullptr;
};

TEST_F(GrowingRowTest, DotsAppearAsTheAmountGrowsAndStayWhenItFalls) {
  EXPECT_EQ(Visible(), (std::vector<bool>(5, false)));
  After(0.25f);
  EXPECT_EQ(Visible(), (std::vector<bool>{true, true, false, false, false}));
  EXPECT_EQ(dots[1]->localScale(), engine::Vec3(2, 2, 2)) << "each dot gets its own scale back";
  After(0.5f);
  EXPECT_EQ(Visible(), (std::vector<bool>{true, true, true, false, false}));
  After(0.6f);  // 2.4 rounds to 2
  EXPECT_EQ(builder->eqIndex(), 2);
  EXPECT_EQ(Visible(), (std::vector<bool>{true, true, true, false, false}));
  // 0.1 x 4 = 0.4 rounds to 0: the index falls back but the dots already shown stay.
  After(0.1f);
  EXPECT_EQ(builder->eqIndex(), 0);
  EXPECT_EQ(Visible(), (std::vector<bool>{true, true, true, false, false}));
}

TEST_F(GrowingRowTest, HalfwayAmountsRoundToTheEvenDot) {
  After(0.625f);  // 2.5
  EXPECT_EQ(builder->eqIndex(), 2);
  // The index jumps from 2 to 4, and dot 3 must appear as well.
  After(0.875f);  // 3.5
  EXPECT_EQ(builder->eqIndex(), 4);
  EXPECT_EQ(Visible(), (std::vector<bool>(5, true)));
}

TEST_F(PathDotsTest, AGrowingRowWithoutDotsOrPastItsEndsStaysInside) {
  engine::SceneObject& empty = engine::SceneObject::Create("empty");
  auto& none = empty.AddComponent<SplinePathPointBuilderAmount>();
  // An empty row has no dot to pick; getting through the frame is the whole check.
  none.SetAmount(0.25f);
  Step();
  engine::SceneObject& row = Row({{0, 0, 0}, {1, 0, 0}});
  auto& two = row.AddComponent<SplinePathPointBuilderAmount>();
  row.SetActive(true);
  // Far beyond the range of a 32-bit index, so the amount has to be limited before it picks a dot.
  two.SetAmount(1e30f);
  Step();
  EXPECT_EQ(Visible(), (std::vector<bool>{true, true}));
}

TEST_F(PathDotsTest, TheLightRunsAlongTheDotsOnceASecondAndStartsAgain) {
  engine::SceneObject& row = Row({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  std::vector<engine::SpriteRenderer*> sprites;
  for (engine::Transform* dot : dots) {
    auto& sprite = dot->sceneObject().AddComponent<engine::SpriteRenderer>();
    sprite.SetColor({1, 1, 1, 0});
    dot->sceneObject().AddComponent<SplinePathSimplePoint>().SetMain(&sprite);
    sprites.push_back(&sprite);
  }
  auto& blink = row.AddComponent<SplinePathPointsBlinkAnimation>();
  row.SetActive(true);

  std::vector<std::int32_t> visited;
  // 75 frames are 1.25 s, one full run and a quarter of the next; with three dots each is lit for
  // a third of a run.
  for (int frame = 0; frame < 75; ++frame) {
    Step();
    // Only changes are recorded, so the list is the path of the light.
    if (visited.empty() || visited.back() != blink.lastIndex())
      visited.push_back(blink.lastIndex());
    if (frame == 9) {
      EXPECT_FLOAT_EQ(sprites[0]->color().a, 1.0f) << "the light starts on dot 0";
    }
  }
  EXPECT_EQ(visited, (std::vector<std::int32_t>{0, 1, 2, 0}));
  // 1.25 s in: the light is on dot 0 again, dot 2 has faded out.
  EXPECT_FLOAT_EQ(sprites[0]->color().a, 1.0f);
  EXPECT_FLOAT_EQ(sprites[1]->color().a, 0.0f);
  EXPECT_FLOAT_EQ(sprites[2]->color().a, 0.0f);
}

TEST_F(PathDotsTest, ALightRunBackwardsStaysOnTheRow) {
  engine::SceneObject& row = Row({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  for (engine::Transform* dot : dots) {
    auto& sprite = dot->sceneObject().AddComponent<engine::SpriteRenderer>();
    dot->sceneObject().AddComponent<SplinePathSimplePoint>().SetMain(&sprite);
  }
  auto& blink = row.AddComponent<SplinePathPointsBlinkAnimation>();
  blink.SetVelocity(-1.0f);
  row.SetActive(true);
  // The first step goes below 0 and wraps close to 1. After 30 frames, half a second, the amount
  // is near 0.5, in the middle third, which is dot 1.
  for (int frame = 0; frame < 30; ++frame) {
    Step();
    EXPECT_GE(blink.amount(), 0.0f);
    EXPECT_LT(blink.amount(), 1.0f);
  }
  EXPECT_EQ(blink.lastIndex(), 1);
}

}  // namespace
}  // namespace Zarn::Game::LearnWrite::testing
