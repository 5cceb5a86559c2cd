/*
 * Checks the six planes taken from a camera, and the box test that uses them, in two ways. For a
 * tilted camera it compares the planes with the camera's own world-to-screen projection over
 * thousands of points, once per projection mode. For an unrotated orthographic camera it compares
 * them with hand-worked distances and boxes.
 */
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/frustum.h"
#include "engine/graphics/screen.h"
#include "engine/math/quat.h"
#include "engine/testing/test_engine.h"

namespace engine {
namespace {

class FrustumTest : public testing::TestEngine {
 protected:
  void SetUp() override {
    TestEngine::SetUp();
    Screen::SetResolution(200, 100);
    SceneObject& object = SceneObject::Create("camera");
    object.transform().SetPosition({1, 2, -10});
    // Turning about all three axes keeps the planes off the world axes, so swapped axes or signs
    // would show up in the lattice comparison.
    object.transform().SetRotation(Quat::Euler({10, 30, 5}));
    camera = &object.AddComponent<Camera>();
    camera->SetNearClipPlane(0.5f);
    camera->SetFarClipPlane(40.0f);
  }

  // Compares the planes with the camera's own projection over a lattice of points around it:
  // a point well inside the screen and the clip range is inside every plane, a point well outside
  // either is outside one of them. Points near a boundary are left out.
  void ExpectPlanesMatchProjection() {
    const Frustum::Planes planes = Frustum::FromCamera(*camera);
    const Vec3 origin = camera->transform().position();
    // One margin serves two scales: 0.02 world units in depth, and 0.02 of the screen in u and v,
    // which is 4 pixels across and 2 pixels up.
    constexpr float kMargin = 0.02f;
    int inside = 0;
    int outside = 0;
    for (int x = -30; x <= 30; x += 3) {
      for (int y = -30; y <= 30; y += 3) {
        // The lattice has 21 x 21 x 34 = 14994 points and reaches behind the camera as well as
        // past the far plane at 40.
        for (int z = -50; z <= 50; z += 3) {
          const Vec3 point =
              origin + Vec3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
          const Vec3 screen = camera->WorldToScreenPoint(point);
          const float u = screen.x / 200.0f;
          const float v = screen.y / 100.0f;
          const float depth = screen.z;
          const bool clearlyIn = depth > camera->nearClipPlane() + kMargin &&
                                 depth < camera->farClipPlane() - kMargin && u > kMargin &&
                                 u < 1 - kMargin && v > kMargin && v < 1 - kMargin;
          // In perspective, u and v mean nothing at or behind the camera, so the side tests ask
          // for a positive depth. Such points are already out through the near test.
          const bool clearlyOut = depth < camera->nearClipPlane() - kMargin ||
                                  depth > camera->farClipPlane() + kMargin ||
                                  (depth > kMargin && (u < -kMargin || u > 1 + kMargin ||
                                                       v < -kMargin || v > 1 + kMargin));
          if (!clearlyIn && !clearlyOut) continue;
          SCOPED_TRACE(::testing::Message()
                       << "point " << point.x << ", " << point.y << ", " << point.z);
          // A box of zero size turns the box test into a point test. No point can be both clearly
          // in and clearly out, so clearlyIn alone gives the expected answer.
          EXPECT_EQ(Frustum::Intersects(planes, Bounds(point, Vec3::zero)), clearlyIn);
          ++(clearlyIn ? inside : outside);
        }
      }
    }
    // Without these counts the comparison could pass with every point skipped or all of them on
    // one side.
    EXPECT_GT(inside, 50);
    EXPECT_GT(outside, 50);
  }

  Camera* camera = nullptr;
};

TEST_F(FrustumTest, PerspectivePlanesBoundWhatTheCameraProjectsOntoTheScreen) {
  camera->SetFieldOfView(50);
  ExpectPlanesMatchProjection();
}

TEST_F(FrustumTest, OrthographicPlanesBoundWhatTheCameraProjectsOntoTheScreen) {
  camera->SetOrthographic(true);
  camera->SetOrthographicSize(8);
  ExpectPlanesMatchProjection();
}

TEST_F(FrustumTest, PlanesComeInOrderWithInwardNormals) {
  camera->transform().SetRotation(Quat::identity);
  camera->SetOrthographic(true);
  camera->SetOrthographicSize(5);  // 20 x 10 units on the 2:1 screen
  const Frustum::Planes planes = Frustum::FromCamera(*camera);
  // The order is left, right, bottom, top, near, far, and callers that index the planes depend on
  // it. The left plane's normal points right, into the view.
  const Vec3 normals[] = {Vec3::right, Vec3::left, Vec3::up, Vec3::down, Vec3::forward, Vec3::back};
  // A point p is inside when dot(normal, p) + distance >= 0. Left: x + 9 >= 0 gives x >= -9.
  // Right: -x + 11 >= 0 gives x <= 11. Near: -10 + 0.5 = -9.5, so the distance is 9.5. Far: -10 +
  // 40 = 30.
  const float distances[] = {9, 11, 3, 7, 9.5f, 30};  // camera at (1, 2, -10)
  for (int i = 0; i < Frustum::kPlaneCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(planes[static_cast<std::size_t>(i)].normal, normals[i]);
    EXPECT_FLOAT_EQ(planes[static_cast<std::size_t>(i)].distance, distances[i]);
  }
}

TEST_F(FrustumTest, BoxesAreCulledOnlyWhenWhollyOutsideOnePlane) {
  camera->transform().SetRotation(Quat::identity);
  camera->SetOrthographic(true);
  camera->SetOrthographicSize(5);  // x from -9 to 11, y from -3 to 7, z from -9.5 to 30
  const Frustum::Planes planes = Frustum::FromCamera(*camera);
  struct Case {
    const char* name;
    Bounds box;
    bool visible;
  };
  // Bounds takes a centre and a full size. The box at x = 12 with size 2 starts at 11, exactly on
  // the right plane, and still counts as visible; moved to 12.01 it starts at 11.01 and is culled.
  // The last box has no corner inside the view, so a test of corners alone would lose it.
  const Case cases[] = {
      {"inside", Bounds({1, 2, 0}, {1, 1, 1}), true},
      {"straddles the left plane", Bounds({-9, 2, 0}, {1, 1, 1}), true},
      {"touches the right plane", Bounds({12, 2, 0}, {2, 2, 2}), true},
      {"just beyond the right plane", Bounds({12.01f, 2, 0}, {2, 2, 2}), false},
      {"above the top", Bounds({1, 9, 0}, {1, 1, 1}), false},
      {"behind the near plane", Bounds({1, 2, -11}, {1, 1, 1}), false},
      {"beyond the far plane", Bounds({1, 2, 31}, {1, 1, 1}), false},
      {"holds the whole view", Bounds({0, 0, 0}, {1000, 1000, 1000}), true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Frustum::Intersects(planes, c.box), c.visible) << c.name;
  }
}

}  // namespace
}  // namespace engine
