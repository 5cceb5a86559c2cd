/*
 * Exercises helpers for cameras, corner visibility, colours, physics bodies, integer boxes and
 * vectors. Camera, sprite and body tests run on real engine objects from the scene fixture, while
 * Rect, Int3 and IntBox supply the members that the generic helpers need. Expected values follow
 * from the screen and camera set up in CameraTest, so changing that set-up changes the numbers in
 * its tests.
 */
#include <array>
#include <cstdint>

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/screen.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/math/quat.h"
#include "engine/physics2d/body2d.h"
#include "framework/services/core/bounds_int_extension.h"
#include "framework/services/core/camera_extension.h"
#include "framework/services/core/graphics_extension.h"
#include "framework/services/core/rect_transform_extensions.h"
#include "framework/services/core/rigidbody_extension.h"
#include "framework/services/core/vector_extension.h"
#include "scene_fixture.h"

namespace Zarn::Core {
namespace {

using engine::Vec3;

// Compares within a tolerance, since projecting through a ray and a plane in floats leaves
// rounding errors.
void ExpectNear(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

// An orthographic camera of size 5 on a 200 x 100 screen at (0, 0, -10): the view spans x -10..10
// and y -5..5, one world unit being 10 pixels.
class CameraTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    engine::Screen::SetResolution(200, 100);
    engine::SceneObject& object = engine::SceneObject::Create("camera");
    object.transform().SetPosition({0, 0, -10});
    camera = &object.AddComponent<engine::Camera>();
    // The size of 5 is not set here but comes from the camera's default, and the expected world
    // coordinates depend on it.
    camera->SetOrthographic(true);
  }

  engine::Camera* camera = nullptr;
};

// Pixel (150, 75) lies 50 right of and 25 above the centre (100, 50); at 10 pixels a unit that
// gives x 5 and y 2.5.
TEST_F(CameraTest, ScreenToWorldMeetsThePlaneThroughForwardTimesZ) {
  // Forward (0, 0, 1): the plane z = screenPoint.z, measured from the origin, not the camera.
  ExpectNear(CameraExtenstion::ScreenToWorld(*camera, {150, 75, 2}), {5, 2.5f, 2});
  // The camera stands at z -10 and the plane at z -20, so the hit lies at a negative distance
  // along the ray and must still be returned.
  ExpectNear(CameraExtenstion::ScreenToWorld(*camera, {100, 50, -20}),
             {0, 0, -20});  // behind the camera
}

TEST_F(CameraTest, ScreenToWorldWithATurnedPerspectiveCamera) {
  camera->SetOrthographic(false);
  // The turn shows that the third coordinate is not simply a world z: the 4 comes back as x, while
  // z stays at the camera's -10.
  camera->transform().SetRotation(engine::Quat::Euler({0, 90, 0}));  // forward (1, 0, 0)
  // The centre ray runs along +x from the near plane and meets the plane x = 4.
  ExpectNear(CameraExtenstion::ScreenToWorld(*camera, {100, 50, 4}), {4, 0, -10});
}

struct Rect {
  // The cases below list the corners as bottom left, top left, top right, bottom right.
  std::array<Vec3, 4> corners;
  void GetWorldCorners(std::array<Vec3, 4>& out) const { out = corners; }
};

TEST_F(CameraTest, CornerVisibilityIncludesLowerEdgesAndExcludesUpperOnes) {
  using namespace RectTransformExtensions;
  const Rect inside{{Vec3(-1, -1, 0), Vec3(-1, 1, 0), Vec3(1, 1, 0), Vec3(1, -1, 0)}};
  // World (-10, -5) projects to pixel (0, 0), which still counts as on the screen.
  const Rect onLowerEdges{{Vec3(-10, -5, 0), Vec3(-10, 0, 0), Vec3(0, 0, 0), Vec3(0, -5, 0)}};
  // World y 5 projects to pixel 100, equal to the screen height and so outside. The two corners at
  // y 0 are inside, which makes the rectangle visible but not fully.
  const Rect touchingUpperEdge{{Vec3(0, 0, 0), Vec3(0, 5, 0), Vec3(5, 5, 0), Vec3(5, 0, 0)}};
  const Rect outside{{Vec3(20, 20, 0), Vec3(20, 21, 0), Vec3(21, 21, 0), Vec3(21, 20, 0)}};
  const Rect behind{{Vec3(-1, -1, -50), Vec3(-1, 1, -50), Vec3(1, 1, -50), Vec3(1, -1, -50)}};

  EXPECT_TRUE(IsFullyVisibleFrom(inside, *camera));
  EXPECT_TRUE(IsFullyVisibleFrom(onLowerEdges, *camera));
  EXPECT_TRUE(IsVisibleFrom(touchingUpperEdge, *camera));
  EXPECT_FALSE(IsFullyVisibleFrom(touchingUpperEdge, *camera));
  EXPECT_FALSE(IsVisibleFrom(outside, *camera));
  // An orthographic view gives the same pixel at any depth, so these corners land where those of
  // `inside` do.
  EXPECT_TRUE(IsFullyVisibleFrom(behind, *camera));  // depth is not tested
}

using EngineExtensionsTest = SceneTest;

TEST_F(EngineExtensionsTest, SetAlphaKeepsTheTint) {
  engine::SpriteRenderer& renderer =
      engine::SceneObject::Create("sprite").AddComponent<engine::SpriteRenderer>();
  renderer.SetColor({0.2f, 0.4f, 0.6f, 1});
  GraphicsExtension::SetAlpha(renderer, 0.25f);
  // Exact comparison works because the colour components are copied, not computed.
  EXPECT_EQ(renderer.color().r, 0.2f);
  EXPECT_EQ(renderer.color().b, 0.6f);
  EXPECT_EQ(renderer.color().a, 0.25f);
}

TEST_F(EngineExtensionsTest, RigidbodySettersReplaceOneCoordinateOfThePhysicsPosition) {
  engine::SceneObject& object = engine::SceneObject::Create("body");
  object.transform().SetPosition({1, 2, 3});
  // The body is added after the transform is placed and starts from that position, which is why
  // the first check expects y 2.
  engine::Body2D& body = object.AddComponent<engine::Body2D>();
  RigidbodyExtension::SetX(body, 5);
  EXPECT_EQ(body.position(), engine::Vec2(5, 2));
  RigidbodyExtension::SetY(body, -1);
  EXPECT_EQ(body.position(), engine::Vec2(5, -1));
  // The body holds only x and y, so the transform must keep its own z of 3 when it follows.
  EXPECT_EQ(object.transform().position(), Vec3(5, -1, 3));
}

struct Int3 {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t z = 0;
  bool operator==(const Int3&) const = default;
};
struct IntBox {
  Int3 position;
  Int3 size;
};

TEST(BoundsIntExtensionTest, ExpandGrowsEachAxisToReachThePoint) {
  struct Case {
    IntBox box;
    Int3 point;
    Int3 position;
    Int3 size;
  };
  // In the first row x grows to size 5, while y moves down to -1 and takes size 3 to keep its
  // upper end at 2. In the last row each axis spans 2 to 4: x 1 lies below, giving position 1 and
  // size 3; y 5 lies above, giving position 4 and size 1; z 3 is inside, so its negative size is
  // left as it was.
  const Case cases[] = {
      {{{0, 0, 0}, {2, 2, 2}},
       {5, -1, 1},
       {0, -1, 0},
       {5, 3, 2}},  // above: ends on it; below: moves down
      {{{0, 0, 0}, {2, 2, 2}}, {2, 0, 1}, {0, 0, 0}, {2, 2, 2}},      // on the edges: unchanged
      {{{4, 4, 4}, {-2, -2, -2}}, {1, 5, 3}, {1, 4, 4}, {3, 1, -2}},  // negative sizes: lo = p + s
  };
  for (const Case& c : cases) {
    const IntBox grown = BoundsIntExtension::Expand(c.box, c.point);
    EXPECT_EQ(grown.position, c.position);
    EXPECT_EQ(grown.size, c.size);
  }
}

TEST(VectorExtensionTest, WithReplacesOnlyTheNamedComponents) {
  // Each call starts from this unchanged vector, so the replacements do not add up.
  const Vec3 p(1, 2, 3);
  EXPECT_EQ(VectorExtension::WithX(p, 9), Vec3(9, 2, 3));
  EXPECT_EQ(VectorExtension::WithY(p, 9), Vec3(1, 9, 3));
  EXPECT_EQ(VectorExtension::WithZ(p, 9), Vec3(1, 2, 9));
  EXPECT_EQ(VectorExtension::WithXY(p, 7, 8), Vec3(7, 8, 3));
  EXPECT_EQ(VectorExtension::WithX(engine::Vec2(1, 2), 5), engine::Vec2(5, 2));
  EXPECT_EQ(VectorExtension::WithY(engine::Vec2(1, 2), 5), engine::Vec2(1, 5));
}

}  // namespace
}  // namespace Zarn::Core
