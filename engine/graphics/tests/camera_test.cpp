#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/screen.h"
#include "engine/math/quat.h"
#include "engine/testing/test_engine.h"

namespace engine {
namespace {

void ExpectNear(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

class CameraTest : public testing::TestEngine {
 protected:
  void SetUp() override {
    TestEngine::SetUp();
    Screen::SetResolution(200, 100);
    SceneObject& object = SceneObject::Create("camera");
    object.transform().SetPosition({1, 2, -10});
    camera = &object.AddComponent<Camera>();
  }
  void TearDown() override {
    Screen::ResetForTests();
    TestEngine::TearDown();
  }

  Camera* camera = nullptr;
};

TEST_F(CameraTest, OrthographicMapsTheViewOntoTheWholeScreen) {
  camera->SetOrthographic(true);
  camera->SetOrthographicSize(5);  // 10 units high, 20 wide on a 2:1 screen
  ExpectNear(camera->WorldToScreenPoint({1, 2, 0}), {100, 50, 10});
  ExpectNear(camera->WorldToScreenPoint({-9, -3, 5}), {0, 0, 15});
  ExpectNear(camera->ScreenToWorldPoint({200, 100, 4}), {11, 7, -6});
  const Ray ray = camera->ScreenPointToRay({150, 50, 0});
  ExpectNear(ray.origin, {6, 2, -9.7f});
  ExpectNear(ray.direction, {0, 0, 1});
}

TEST_F(CameraTest, PerspectiveRaysStartOnTheNearPlaneAndConversionsRoundTrip) {
  camera->transform().SetRotation(Quat::Euler({0, 30, 0}));
  const Vec3 world(3, 4, 8);
  ExpectNear(camera->ScreenToWorldPoint(camera->WorldToScreenPoint(world)), world);

  const Ray centre = camera->ScreenPointToRay({100, 50, 0});
  ExpectNear(centre.direction, camera->transform().forward());
  ExpectNear(centre.origin, camera->transform().position() + camera->transform().forward() * 0.3f);
  EXPECT_FLOAT_EQ(camera->aspect(), 2.0f);
}

TEST(ScreenTest, RejectsEmptySizesAndResets) {
  EXPECT_THROW(Screen::SetResolution(0, 10), std::invalid_argument);
  Screen::SetResolution(640, 480);
  Screen::ResetForTests();
  EXPECT_EQ(Screen::width(), 1920);
  EXPECT_EQ(Screen::height(), 1080);
}

}  // namespace
}  // namespace engine
