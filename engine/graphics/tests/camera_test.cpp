/*
 * Checks the camera's conversions between world, screen and viewport points, then which camera
 * counts as main, when cameras render, and the screen size they fall back on. Most cases start
 * from one untagged camera at (1, 2, -10) on a 200 x 100 screen, and their expected numbers follow
 * from that position and the 2:1 shape. Rendering cases call Step to run frames, then read pixels
 * and logs.
 */
#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/core/object_store.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/render_texture.h"
#include "engine/graphics/screen.h"
#include "engine/graphics/screen_capture.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/math/quat.h"
#include "engine/testing/test_engine.h"

namespace engine {
namespace {

// Compares each component within an absolute 0.001, which absorbs float rounding in the projection
// maths. Keep test coordinates small enough for that to be meaningful.
void ExpectNear(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

class CameraTest : public testing::TestEngine {
 protected:
  void SetUp() override {
    // The base SetUp runs first because the screen size and scene objects below live in the engine
    // it starts.
    TestEngine::SetUp();
    Screen::SetResolution(200, 100);
    SceneObject& object = SceneObject::Create("camera");
    object.transform().SetPosition({1, 2, -10});
    camera = &object.AddComponent<Camera>();
  }

  Camera* camera = nullptr;
};

TEST_F(CameraTest, OrthographicMapsTheViewOntoTheWholeScreen) {
  camera->SetOrthographic(true);
  camera->SetOrthographicSize(5);  // 10 units high, 20 wide on a 2:1 screen
  // The view spans x from -9 to 11 and y from -3 to 7 at 10 pixels a unit. The camera's own x and
  // y land on the centre, and z is the distance along the view: 0 - (-10) = 10.
  ExpectNear(camera->WorldToScreenPoint({1, 2, 0}), {100, 50, 10});
  ExpectNear(camera->WorldToScreenPoint({-9, -3, 5}), {0, 0, 15});
  ExpectNear(camera->ScreenToWorldPoint({200, 100, 4}), {11, 7, -6});
  const Ray ray = camera->ScreenPointToRay({150, 50, 0});
  // Pixel 150 is 50 right of centre, so x = 1 + 50 / 10 = 6. The origin sits on the near plane,
  // 0.3 ahead of z = -10.
  ExpectNear(ray.origin, {6, 2, -9.7f});
  ExpectNear(ray.direction, {0, 0, 1});
}

TEST_F(CameraTest, PerspectiveRaysStartOnTheNearPlaneAndConversionsRoundTrip) {
  camera->transform().SetRotation(Quat::Euler({0, 30, 0}));
  const Vec3 world(3, 4, 8);
  // The depth in the screen point's z is what lets a perspective projection be undone.
  ExpectNear(camera->ScreenToWorldPoint(camera->WorldToScreenPoint(world)), world);

  const Ray centre = camera->ScreenPointToRay({100, 50, 0});
  ExpectNear(centre.direction, camera->transform().forward());
  ExpectNear(centre.origin, camera->transform().position() + camera->transform().forward() * 0.3f);
  EXPECT_FLOAT_EQ(camera->aspect(), 2.0f);
}

TEST_F(CameraTest, ATargetTextureSetsThePixelSizeAndTheAspectUnlessOneIsGiven) {
  camera->SetOrthographic(true);
  camera->SetOrthographicSize(5);
  RenderTexture& target = ObjectStore::Create<RenderTexture>(40, 40, 0);
  camera->SetTargetTexture(&target);
  EXPECT_EQ(camera->pixelWidth(), 40);
  EXPECT_FLOAT_EQ(camera->aspect(), 1.0f);
  // With a square target the half width equals the half height of 5, so (6, 7) is the top right
  // corner, pixel (40, 40).
  ExpectNear(camera->WorldToScreenPoint({6, 7, 0}), {40, 40, 10});
  camera->SetAspect(3.0f);
  // An explicit aspect of 3 overrides the target's 1:1 shape: the half width is 5 * 3 = 15, so the
  // right edge is 1 + 15 = 16, the bottom 2 - 5 = -3.
  ExpectNear(camera->ViewportToWorldPoint({1, 0, 2}), {16, -3, -8});
  ExpectNear(camera->WorldToViewportPoint({16, -3, -8}), {1, 0, 2});
  camera->ResetAspect();
  camera->SetTargetTexture(nullptr);
  EXPECT_EQ(camera->pixelWidth(), 200);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  // The fixture's camera is enabled but untagged, so it is not picked as a fallback.
  EXPECT_EQ(Camera::main(), nullptr);
  SceneObject& other = SceneObject::Create("main");
  other.SetTag("MainCamera");
  Camera& tagged = other.AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), &tagged);
  EXPECT_EQ(Camera::allCamerasCount(), 2);
  tagged.SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, ScreenCamerasRenderOnlyWhileTheScreenIsCaptured) {
  camera->SetOrthographic(true);
  camera->SetBackgroundColor(Color::blue);
  SceneObject::Create("sprite").AddComponent<SpriteRenderer>();
  Step();
  EXPECT_EQ(ScreenCapture::lastFrame(), nullptr);
  ScreenCapture::Begin();
  Step();
  // The same pointer is read again after the next Step, so it must go on showing the newest
  // captured frame.
  const RenderTexture* frame = ScreenCapture::lastFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->width(), 200);
  EXPECT_EQ(Color32(frame->GetPixel(5, 5)), Color32(0, 0, 255, 255));
  camera->SetEnabled(false);
  Step();
  EXPECT_EQ(Color32(frame->GetPixel(5, 5)), Color32(0, 0, 0, 255)) << "no camera: black";
  ScreenCapture::End();
}

TEST_F(CameraTest, PerspectiveCamerasClearTheirTargetAndSayOnceThatTheyDrawNothing) {
  RenderTexture& target = ObjectStore::Create<RenderTexture>(8, 8, 0);
  camera->SetTargetTexture(&target);
  camera->SetBackgroundColor(Color::red);
  // Two frames are needed to show that the warning is not repeated on the second.
  Step(2);
  EXPECT_EQ(Color32(target.GetPixel(3, 3)), Color32(255, 0, 0, 255));
  EXPECT_EQ(logs().Count(LogLevel::Warning), 1u);
  EXPECT_TRUE(logs().Contains(LogLevel::Warning, "only orthographic cameras draw"));
}

using ScreenTest = testing::TestEngine;

TEST_F(ScreenTest, RejectsEmptySizesAndANewEngineStartsFromTheDefault) {
  EXPECT_THROW(Screen::SetResolution(0, 10), std::invalid_argument);
  Screen::SetResolution(640, 480);
  EXPECT_EQ(Screen::width(), 640);
  TearDown();  // the size lives in the engine
  // The test framework calls TearDown again when the test ends, so the engine must be running
  // again by then.
  SetUp();
  EXPECT_EQ(Screen::width(), 1920);
  EXPECT_EQ(Screen::height(), 1080);
}

}  // namespace
}  // namespace engine
