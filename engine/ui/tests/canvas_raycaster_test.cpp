/*
 * Drives EventSystem over a canvas and checks which elements a screen point hits, in what order,
 * and which object receives the click. The fixture makes an overlay canvas and a pointer driver on
 * the test engine, and the tests add hit areas under that canvas. RaycastAll shows the order of
 * the hits and what filters them out, while a tap shows which ClickCount the first hit leads to.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/input/event_system.h"
#include "engine/testing/pointer_driver.h"
#include "engine/testing/test_engine.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/mask.h"
#include "ui_test_support.h"

namespace engine {
namespace {

using testing::AddElement;
using testing::ClickCount;
using testing::HitArea;

class CanvasRaycasterTest : public testing::TestEngine {
 protected:
  CanvasRaycasterTest() : canvas(testing::MakeOverlayCanvas()), driver(engine()) {}

  std::vector<std::string> HitsAt(Vec2 screen) {
    std::vector<RaycastResult> results;
    EventSystem::RaycastAll(screen, results);
    std::vector<std::string> names;
    for (const RaycastResult& result : results) names.push_back(result.object->name());
    return names;
  }

  Canvas& canvas;
  testing::PointerDriver driver;
};

TEST_F(CanvasRaycasterTest, WhatIsDrawnLastIsHitFirstAndGroupsCanLetHitsThrough) {
  HitArea& back = AddElement<HitArea>(canvas.transform(), "back", {100, 100}, {200, 200});
  HitArea& front = AddElement<HitArea>(canvas.transform(), "front", {150, 150}, {200, 200});
  ClickCount& backClicks = back.sceneObject().AddComponent<ClickCount>();
  ClickCount& frontClicks = front.sceneObject().AddComponent<ClickCount>();

  // The areas cover 100 to 300 and 150 to 350 on both axes, so (200, 200) lies in both and (120,
  // 120) only in the back one. The later sibling comes first.
  EXPECT_EQ(HitsAt({200, 200}), (std::vector<std::string>{"front", "back"}));
  EXPECT_EQ(HitsAt({120, 120}), (std::vector<std::string>{"back"}));
  EXPECT_TRUE(HitsAt({50, 50}).empty());
  driver.TapOnScreen({200, 200});
  EXPECT_EQ(frontClicks.clicks, 1);
  EXPECT_EQ(backClicks.clicks, 0);

  CanvasGroup& group = front.sceneObject().AddComponent<CanvasGroup>();
  group.SetBlocksHits(false);
  EXPECT_EQ(HitsAt({200, 200}), (std::vector<std::string>{"back"}));
  driver.TapOnScreen({200, 200});
  EXPECT_EQ(backClicks.clicks, 1);

  group.SetBlocksHits(true);
  // Blocking was restored first, so the miss now comes from the hit target flag alone. In the same
  // way the flag is restored before the object is deactivated.
  front.SetHitTarget(false);
  EXPECT_EQ(HitsAt({200, 200}), (std::vector<std::string>{"back"}));
  front.SetHitTarget(true);
  front.sceneObject().SetActive(false);
  EXPECT_EQ(HitsAt({200, 200}), (std::vector<std::string>{"back"}));
}

TEST_F(CanvasRaycasterTest, AHitReachesTheHandlerOnAnAncestorAndCarriesTheCanvasOrder) {
  HitArea& panel = AddElement<HitArea>(canvas.transform(), "panel", {0, 0}, {400, 400});
  ClickCount& clicks = panel.sceneObject().AddComponent<ClickCount>();
  // The icon has no ClickCount of its own, so the tap that hits it must climb to the panel's.
  AddElement<HitArea>(panel.transform(), "icon", {10, 10}, {50, 50});
  canvas.SetSortingOrder(7);

  std::vector<RaycastResult> results;
  EventSystem::RaycastAll({20, 20}, results);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0].object->name(), "icon");
  EXPECT_EQ(results[0].sortingOrder, 7);
  EXPECT_GT(results[0].depth, results[1].depth);
  EXPECT_FALSE(results[0].hasCamera());
  EXPECT_EQ(results[0].worldPosition, Vec3(20, 20, 0));
  driver.TapOnScreen({20, 20});
  EXPECT_EQ(clicks.clicks, 1);
}

TEST_F(CanvasRaycasterTest, ACameraCanvasIsHitWhereItsCameraSeesIt) {
  SceneObject& eye = SceneObject::Create("eye");
  eye.transform().SetPosition({0, 0, -10});
  Camera& camera = eye.AddComponent<Camera>();
  camera.SetOrthographic(true);
  camera.SetOrthographicSize(3);
  canvas.SetRenderMode(RenderMode::ScreenSpaceCamera);
  canvas.SetWorldCamera(&camera);
  canvas.SetPlaneDistance(5);
  AddElement<HitArea>(canvas.transform(), "corner", {700, 500}, {100, 100});

  std::vector<RaycastResult> results;
  EventSystem::RaycastAll({750, 550}, results);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].object->name(), "corner");
  EXPECT_TRUE(results[0].hasCamera());
  // The camera is at z -10 and the canvas plane 5 units ahead of it, at z -5. The distance is
  // counted from the near clip plane, not from the camera, so the near distance is subtracted.
  EXPECT_NEAR(results[0].distance, 5.0f - camera.nearClipPlane(), 1e-3f);
  EXPECT_NEAR(results[0].worldPosition.z, -5.0f, 1e-4f);
  EXPECT_TRUE(HitsAt({650, 550}).empty());
}

}  // namespace
}  // namespace engine
