/*
 * Checks which sprite ends up on top, and which are drawn at all, by rendering into a small target
 * and reading single pixels back. The ordering test runs a table: a case builds its sprites, one
 * render draws them, the centre pixel names the winner, and the objects are destroyed before the
 * next case starts. The other tests place sprites side by side, or draw two cameras into one
 * target, so that a pixel's colour tells what was drawn there. The fixture's camera shows 8 pixels
 * to a unit, which fixes the pixel coordinates used below.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/destroy.h"
#include "engine/core/world.h"
#include "engine/graphics/sorting_group.h"
#include "engine/graphics/sorting_layer.h"
#include "graphics_test_support.h"

namespace engine::test {
namespace {

class RenderOrderTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    // The position in this list is the draw order: Front covers Default, and Default covers Back.
    SortingLayer::SetLayers({"Back", "Default", "Front"});
  }
};

// Two or three opaque squares over the centre; the centre pixel tells which drew last.
TEST_F(RenderOrderTest, SortingLayerThenGroupThenOrderThenDistanceThenCreation) {
  struct Case {
    const char* name;
    std::function<void(RenderOrderTest&)> build;
    Color top;
  };
  const Case cases[] = {
      {"a later layer wins over any order",
       [](RenderOrderTest& t) {
         // Made first and left at the default order, so neither creation nor order can bring it to
         // the top. Only its layer can beat green's 100.
         SpriteRenderer& front = t.AddSprite("front", {}, Color::red);
         front.SetSortingLayerName("Front");
         t.AddSprite("default", {}, Color::green).SetSortingOrder(100);
         t.AddSprite("back", {}, Color::blue).SetSortingLayerName("Back");
       },
       Color::red},
      {"a higher order wins within a layer",
       [](RenderOrderTest& t) {
         // The higher order is made first; if creation decided, green would win.
         t.AddSprite("high", {}, Color::red).SetSortingOrder(2);
         t.AddSprite("low", {}, Color::green).SetSortingOrder(1);
       },
       Color::red},
      {"a group sorts as one unit by its own order",
       [](RenderOrderTest& t) {
         SpriteRenderer& inside = t.AddSprite("inside", {}, Color::red);
         inside.SetSortingOrder(-50);  // low, but its group is above the loose sprite
         // The group's 5 is compared with the loose sprite's 4. The sprite's own -50 would lose,
         // so red shows that the group's order stands in for it.
         inside.sceneObject().AddComponent<SortingGroup>().SetSortingOrder(5);
         t.AddSprite("loose", {}, Color::green).SetSortingOrder(4);
       },
       Color::red},
      {"inside a group the members sort by their own order",
       [](RenderOrderTest& t) {
         SceneObject& group = SceneObject::Create("group");
         group.AddComponent<SortingGroup>().SetSortingOrder(-10);
         SpriteRenderer& a = t.AddSprite("a", {}, Color::red);
         SpriteRenderer& b = t.AddSprite("b", {}, Color::green);
         a.transform().SetParent(&group.transform());
         b.transform().SetParent(&group.transform());
         // Inside the group 3 beats 2, although b was made later. Towards the loose sprite both
         // stand at the group's -10, just above -11.
         a.SetSortingOrder(3);
         b.SetSortingOrder(2);
         t.AddSprite("below the group", {}, Color::blue).SetSortingOrder(-11);
       },
       Color::red},
      {"a disabled group does not count",
       [](RenderOrderTest& t) {
         SpriteRenderer& inside = t.AddSprite("inside", {}, Color::red);
         inside.sceneObject().AddComponent<SortingGroup>().SetSortingOrder(5);
         // With the group off, the sprite falls back on its own order, which was not set, and
         // green's 4 is above that.
         inside.GetComponent<SortingGroup>()->SetEnabled(false);
         t.AddSprite("loose", {}, Color::green).SetSortingOrder(4);
       },
       Color::green},
      {"the nearer of equals wins",
       [](RenderOrderTest& t) {
         // The nearer sprite has the smaller z and is made first, so creation order alone would
         // leave green on top.
         t.AddSprite("near", {0, 0, -1}, Color::red);
         t.AddSprite("far", {0, 0, 2}, Color::green);
       },
       Color::red},
      {"the later made of equals wins",
       [](RenderOrderTest& t) {
         t.AddSprite("first", {}, Color::green);
         t.AddSprite("second", {}, Color::red);
       },
       Color::red},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.build(*this);
    Render();
    EXPECT_TRUE(SameColor(PixelAt(32, 32), c.top));
    // Leftovers would still cover the centre in the next case. The second loop is for a group
    // whose object has no renderer, such as the parent in the fourth case.
    for (Renderer* renderer : World::FindAll<Renderer>()) DestroyNow(renderer->sceneObject());
    for (SortingGroup* group : World::FindAll<SortingGroup>()) DestroyNow(group->sceneObject());
  }
}

TEST_F(RenderOrderTest, OnlyLiveRenderersOnTheCamerasLayersInItsViewAreDrawn) {
  SpriteRenderer& hidden = AddSprite("hidden", {}, Color::red);
  hidden.sceneObject().SetLayer(5);
  camera->SetCullingMask(~(1u << 5));
  // At 8 pixels a unit, x = -2 lands on pixel 32 - 16 = 16 and x = 2 on pixel 48, so one render
  // tests three reasons for staying undrawn, each at its own pixel.
  SpriteRenderer& disabled = AddSprite("disabled", {-2, 0, 0}, Color::red);
  disabled.SetEnabled(false);
  SpriteRenderer& inactive = AddSprite("inactive", {2, 0, 0}, Color::red);
  inactive.sceneObject().SetActive(false);
  Render();
  EXPECT_TRUE(SameColor(PixelAt(32, 32), Color::black));
  EXPECT_TRUE(SameColor(PixelAt(16, 32), Color::black));
  EXPECT_TRUE(SameColor(PixelAt(48, 32), Color::black));

  disabled.SetEnabled(true);
  Render();
  EXPECT_TRUE(SameColor(PixelAt(16, 32), Color::red)) << "enabling joins the render list";
}

TEST_F(RenderOrderTest, TheRenderPhaseDrawsEveryCameraWithATargetInDepthOrder) {
  // A second camera drawing into the same target after the first, keeping its picture.
  SceneObject& overlay = SceneObject::Create("overlay camera");
  overlay.transform().SetPosition({0, 0, -10});
  Camera& second = overlay.AddComponent<Camera>();
  second.SetOrthographic(true);
  second.SetOrthographicSize(1);  // 1 unit = 32 pixels: the sprite fills the middle half
  second.SetTargetTexture(target);
  second.SetClearFlags(CameraClearFlags::Nothing);
  second.SetDepth(1);
  camera->SetDepth(0);
  AddSprite("square", {}, Color::red);
  Step();
  // The overlay shows the one-unit square over pixels 16 to 48, the first camera over 28 to 36.
  // Pixel 20 lies in the wider range only, so its colour tells whether the overlay's drawing
  // survived.
  EXPECT_TRUE(SameColor(PixelAt(20, 32), Color::red)) << "the overlay's large square";
  EXPECT_TRUE(SameColor(PixelAt(2, 2), Color::black)) << "the first camera's background";

  second.SetDepth(-1);  // now it draws first and the first camera clears it away
  Step();
  EXPECT_TRUE(SameColor(PixelAt(20, 32), Color::black));
  EXPECT_TRUE(SameColor(PixelAt(32, 32), Color::red));
}

}  // namespace
}  // namespace engine::test
