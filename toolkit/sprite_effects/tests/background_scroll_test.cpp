/*
 * Runs both background scrolls over small hierarchies and checks the stored places, the resulting
 * positions, the callbacks and the logged errors after whole frames. Waking is what lists the
 * items, so each test builds its parent object dormant, adds children and settings, and only then
 * activates it. The markers lie 10 units apart, which makes a place of 0.1 equal to one unit and
 * lets the expected values be worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/event/delegate.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/log/log.h"
#include "sprite_effects_test_support.h"
#include "toolkit/sprite_effects/background_horizontal_scroll.h"
#include "toolkit/sprite_effects/background_vertical_scroll.h"
#include "toolkit/sprite_effects/scroll_reset.h"

namespace Zarn::Fx::Sprites {
namespace {

using engine::Transform;
using engine::Vec3;

// 60 units a second over 10 units is 0.1 of the range per frame of 1/60 s.
constexpr float kTenthPerFrame = 60.0f;

// The markers are created by member initialisers, so they exist before a test body starts.
class BackgroundScrollTest : public testing::SpriteEffectsTest {
 protected:
  // Markers 10 units apart along x (horizontal) or y (vertical), from 0.
  Transform& start = Marker("start", {0, 0, 0});
  Transform& finishX = Marker("finish x", {10, 0, 0});
  Transform& finishY = Marker("finish y", {0, 10, 0});
};

TEST_F(BackgroundScrollTest, HorizontalItemsWrapFromTheFinishBackToTheStart) {
  engine::SceneObject& strip = Dormant("strip");
  // The height of 1 is there to show later that the scroll leaves y alone.
  AddSprite("near the end", {9.5f, 1, 0}, &strip.transform());
  engine::SpriteRenderer& twice = AddSprite("two renderers", {2, 0, 0}, &strip.transform());
  engine::SpriteRenderer& inactive = AddSprite("inactive", {5, 0, 0}, &strip.transform());
  inactive.sceneObject().SetActive(false);
  BackgroundHorizontalScroll& scroll = strip.AddComponent<BackgroundHorizontalScroll>();
  scroll.SetStartPosition(&start);
  scroll.SetFinishPosition(&finishX);
  scroll.SetItemsRoot(&strip.transform());
  scroll.SetWorldVelocity(kTenthPerFrame);
  // Puts a second renderer on the same object while the strip is still dormant, so waking counts
  // both. With the inactive sprite left out, that makes three items.
  twice.sceneObject().AddComponent<engine::SpriteRenderer>();
  strip.SetActive(true);

  ASSERT_EQ(scroll.items().size(), 3u) << "one item per renderer, active ones only";
  EXPECT_EQ(scroll.items()[1].Transform, scroll.items()[2].Transform);
  EXPECT_FLOAT_EQ(scroll.items()[0].Position, 0.95f);
  Step();
  EXPECT_NEAR(scroll.items()[0].Position, 0.05f, 1e-5f) << "0.95 + 0.1 wraps to the start side";
  const Transform& first = *scroll.items()[0].Transform;
  EXPECT_NEAR(first.position().x, 0.5f, 1e-4f);
  EXPECT_EQ(first.position().y, 1.0f) << "only x moves";
  // Both items of one object hold the same place, so it moves at the one speed.
  EXPECT_NEAR(twice.transform().position().x, 3.0f, 1e-4f);

  // Backwards, a place below 0 holds the item at the start marker.
  scroll.SetWorldVelocity(-kTenthPerFrame);
  // Two steps back take the place from 0.05 through -0.05 to -0.15.
  Step();
  Step();
  EXPECT_NEAR(scroll.items()[0].Position, -0.15f, 1e-5f);
  EXPECT_EQ(first.position().x, 0.0f);
}

TEST_F(BackgroundScrollTest, HorizontalScrollFollowsMarkersMovedAtRunTime) {
  engine::SceneObject& strip = Dormant("strip");
  AddSprite("item", {5, 0, 0}, &strip.transform());
  BackgroundHorizontalScroll& scroll = strip.AddComponent<BackgroundHorizontalScroll>();
  scroll.SetStartPosition(&start);
  scroll.SetFinishPosition(&finishX);
  scroll.SetItemsRoot(&strip.transform());
  // At velocity 0 the place stays at 0.5, so any movement must come from the marker: half of the
  // new 20 units is 10.
  scroll.SetWorldVelocity(0);
  strip.SetActive(true);
  finishX.SetPosition({20, 0, 0});
  Step();
  EXPECT_NEAR(scroll.items()[0].Transform->position().x, 10.0f, 1e-4f);
}

// Counts the calls the scroll makes to its items.
class ResetCounter : public engine::Behaviour, public IScrollReset {
  ENGINE_COMPONENT(ResetCounter, "Test.ResetCounter");

 public:
  void ScrollInit() override { ++inits; }
  void ScrollReset() override { ++resets; }
  int inits = 0;
  int resets = 0;
};

class VerticalScrollTest : public BackgroundScrollTest {
 protected:
  // A column whose children sit at the given heights; the scroll wakes with it.
  BackgroundVerticalScroll& Column(const std::vector<float>& heights, bool initOnAwake = true) {
    engine::SceneObject& column = Dormant("column");
    for (std::size_t i = 0; i < heights.size(); ++i) {
      engine::SceneObject& child =
          engine::SceneObject::Create("item " + std::to_string(i), column.transform());
      child.transform().SetPosition({0, heights[i], 0});
      counters.push_back(&child.AddComponent<ResetCounter>());
    }
    BackgroundVerticalScroll& scroll = column.AddComponent<BackgroundVerticalScroll>();
    scroll.SetStartPosition(&start);
    scroll.SetFinishPosition(&finishY);
    scroll.SetItemsRoot(&column.transform());
    scroll.SetWorldVelocity(kTenthPerFrame);
    scroll.SetInitOnAwake(initOnAwake);
    // Both handlers are attached before the column is activated, because waking already fires
    // ItemInit for each child.
    scroll.ItemInit += engine::Lambda([this](Transform& item) { inits.push_back(item.name()); });
    scroll.ItemReset += engine::Lambda([this](Transform& item) { resets.push_back(item.name()); });
    column.SetActive(true);
    return scroll;
  }

  std::vector<ResetCounter*> counters;
  std::vector<std::string> inits;
  std::vector<std::string> resets;
};

TEST_F(VerticalScrollTest, ItemsPastTheFinishStartAgainAndSaySo) {
  // The places start at 0.95 and 0.3. One step of 0.1 wraps the first to 0.05 and takes the second
  // to 0.4, so only the first reports a reset.
  BackgroundVerticalScroll& scroll = Column({9.5f, 3});
  ASSERT_EQ(scroll.items().size(), 2u);
  EXPECT_EQ(inits, (std::vector<std::string>{"item 0", "item 1"}));
  EXPECT_EQ(counters[0]->inits, 1);

  Step();
  EXPECT_NEAR(scroll.items()[0].Position, 0.05f, 1e-5f);
  EXPECT_NEAR(scroll.items()[0].Transform->position().y, 0.5f, 1e-4f);
  EXPECT_NEAR(scroll.items()[1].Transform->position().y, 4.0f, 1e-4f);
  EXPECT_EQ(resets, (std::vector<std::string>{"item 0"}));
  EXPECT_EQ(counters[0]->resets, 1);
  EXPECT_EQ(counters[1]->resets, 0);
}

TEST_F(VerticalScrollTest, ScaleZeroHaltsAndExactlyOneIsNotYetPast) {
  // A height of 10 lies on the finish marker, which gives a place of exactly 1.
  BackgroundVerticalScroll& scroll = Column({10, 4});
  scroll.SetVelocityScale(0);
  Step(3);
  EXPECT_EQ(scroll.items()[0].Position, 1.0f);
  EXPECT_EQ(scroll.items()[1].Transform->position().y, 4.0f);
  EXPECT_TRUE(resets.empty());

  scroll.SetVelocityScale(0.5f);  // half speed, as a tween passes through
  // Half speed makes the step 0.05: the first item goes from 1 to 1.05 and wraps to 0.05, while
  // the second goes from 0.4 to 0.45 without a reset.
  Step();
  EXPECT_NEAR(scroll.items()[0].Position, 0.05f, 1e-5f);
  EXPECT_NEAR(scroll.items()[1].Position, 0.45f, 1e-5f);
  EXPECT_EQ(resets.size(), 1u);
}

TEST_F(VerticalScrollTest, InitializeAgainListsEveryChildAgain) {
  BackgroundVerticalScroll& scroll = Column({9.5f, 5});
  // The column has already listed its children on waking, so this call adds a second entry for
  // each.
  scroll.Initialize();
  ASSERT_EQ(scroll.items().size(), 4u);
  EXPECT_EQ(inits, (std::vector<std::string>{"item 0", "item 1", "item 0", "item 1"}));
  EXPECT_EQ(counters[1]->inits, 2);
  // Entries 0 and 2 are the same child, both at 0.95. Each wraps by itself in this step, which
  // gives two resets but the same height.
  Step();
  // Each entry of a child keeps the same place, so the child moves as before but is reset twice.
  EXPECT_NEAR(scroll.items()[0].Transform->position().y, 0.5f, 1e-4f);
  EXPECT_NEAR(scroll.items()[1].Transform->position().y, 6.0f, 1e-4f);
  EXPECT_EQ(resets, (std::vector<std::string>{"item 0", "item 0"}));
  EXPECT_EQ(counters[0]->resets, 2);
}

TEST_F(VerticalScrollTest, CallersListTheItemsThemselvesAndInactiveChildrenCount) {
  // Passing false keeps waking from listing anything, so the list stays empty until Initialize is
  // called.
  BackgroundVerticalScroll& scroll = Column({1, 2, 3}, false);
  EXPECT_TRUE(scroll.items().empty());
  // The vertical scroll walks the children of the root by index, so an inactive child is listed
  // too, unlike an inactive renderer in the horizontal scroll.
  counters[2]->sceneObject().SetActive(false);
  scroll.Initialize();
  EXPECT_EQ(scroll.items().size(), 3u);
  EXPECT_EQ(inits.size(), 3u);
}

TEST_F(BackgroundScrollTest, MarkersAtOnePlaceHoldTheScrollStillAndSayWhyOnce) {
  engine::SceneObject& strip = Dormant("strip");
  AddSprite("item", {4, 0, 0}, &strip.transform());
  BackgroundHorizontalScroll& scroll = strip.AddComponent<BackgroundHorizontalScroll>();
  scroll.SetStartPosition(&start);
  // One marker serves as both ends, so the range has no length. The scroll then gets no range to
  // work with: the item's place is 0 and its object stays at x = 4.
  scroll.SetFinishPosition(&start);
  scroll.SetItemsRoot(&strip.transform());
  strip.SetActive(true);
  Step(3);
  ASSERT_EQ(scroll.items().size(), 1u);
  EXPECT_EQ(scroll.items()[0].Position, 0.0f);
  EXPECT_EQ(scroll.items()[0].Transform->position().x, 4.0f);
  // The range is read four times, once on waking and once in each of three updates, yet the error
  // is logged only once.
  EXPECT_EQ(logs().Count(engine::LogLevel::Error), 1u);
  EXPECT_TRUE(logs().Contains(engine::LogLevel::Error, "same place"));

  engine::SceneObject& column = Dormant("column");
  engine::SceneObject::Create("child", column.transform());
  BackgroundVerticalScroll& vertical = column.AddComponent<BackgroundVerticalScroll>();
  // No finish marker is set here, which is a different cause and has its own message.
  vertical.SetStartPosition(&start);
  vertical.SetItemsRoot(&column.transform());
  column.SetActive(true);
  Step();
  // Without a range the place is set to 0 and Update returns before it divides by the length, so
  // no infinity or NaN can get into it.
  EXPECT_TRUE(std::isfinite(vertical.items()[0].Position));
  EXPECT_TRUE(logs().Contains(engine::LogLevel::Error, "marker is missing"));
}

}  // namespace
}  // namespace Zarn::Fx::Sprites
