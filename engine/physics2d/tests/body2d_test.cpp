/*
 * Checks that a 2D body reads and writes the world XY of its object's transform, even under a
 * moved parent, and leaves the depth alone.
 */
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics2d/body2d.h"
#include "engine/testing/test_engine.h"

namespace engine {
namespace {

using Body2DTest = testing::TestEngine;

TEST_F(Body2DTest, PositionIsTheWorldXYAndMovingKeepsZ) {
  SceneObject& parent = SceneObject::Create("parent");
  parent.transform().SetPosition({10, 0, 0});
  SceneObject& object = SceneObject::Create("body", parent.transform());
  object.transform().SetLocalPosition({1, 2, 3});
  Body2D& body = object.AddComponent<Body2D>();

  EXPECT_EQ(body.position(), Vec2(11, 2));
  body.SetPosition({-4, 5});
  EXPECT_EQ(object.transform().position(), Vec3(-4, 5, 3));
  // The parent sits at x = 10, so world x = -4 becomes local x = -4 - 10 = -14.
  EXPECT_EQ(object.transform().localPosition(), Vec3(-14, 5, 3));
}

}  // namespace
}  // namespace engine
