/*
 * Checks that collider and body fields written in template JSON reach the components, and that the
 * bodies then act on them. It writes two templates, opens the content, instantiates both and
 * compares the fields. It then runs half a second to see the ball move and the kinematic body
 * stay.
 */
#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/physics3d/body3d.h"
#include "engine/physics3d/box_collider3d.h"
#include "engine/physics3d/sphere_collider3d.h"
#include "engine/testing/content_folder.h"
#include "engine/testing/test_engine.h"

namespace engine {
namespace {

class Physics3DContentTest : public testing::TestEngine {};

TEST_F(Physics3DContentTest, ShapesAndBodiesAreAuthoredInTemplates) {
  testing::ContentFolder content;
  content.Entry("ball", "ball.prefab.json", "Template", R"({"objects": [{"name": "Ball",
    "components": [
      {"type": "Engine.SphereCollider3D", "fields": {"radius": 2, "center": [0, 1, 0], "isTrigger": true}},
      {"type": "Engine.BoxCollider3D", "fields": {"size": [1, 2, 3]}},
      {"type": "Engine.Body3D", "fields": {"velocity": [3, 0, 0], "angularVelocity": [0, 90, 0]}}]}]})");
  content.Entry("held", "held.prefab.json", "Template", R"({"objects": [{"name": "Held",
    "components": [{"type": "Engine.Body3D", "fields": {"velocity": [3, 0, 0], "isKinematic": true}}]}]})");
  ASSERT_TRUE(content.Open());
  // With no added latency, the single Step below is enough for both loads to finish before their
  // status is checked.
  Assets::SetLoadLatencyFrames(0);
  auto made = Assets::InstantiateAsync("ball");
  auto held = Assets::InstantiateAsync("held");
  Step();
  ASSERT_EQ(made.Status(), LoadStatus::Succeeded) << made.error();
  const SceneObject& ball = *made.Result();
  const SphereCollider3D& sphere = *ball.GetComponent<SphereCollider3D>();
  EXPECT_EQ(sphere.radius(), 2.0f);
  EXPECT_EQ(sphere.center(), Vec3(0, 1, 0));
  EXPECT_TRUE(sphere.isTrigger());
  EXPECT_EQ(ball.GetComponent<BoxCollider3D>()->size(), Vec3(1, 2, 3));
  EXPECT_EQ(ball.GetComponent<Body3D>()->angularVelocity(), Vec3(0, 90, 0));
  ASSERT_EQ(held.Status(), LoadStatus::Succeeded) << held.error();
  EXPECT_TRUE(held.Result()->GetComponent<Body3D>()->isKinematic());
  const double start = Time::fixedTime();
  StepSeconds(0.5);
  // The expected distance uses the fixed time that really passed, not the 0.5 seconds asked for,
  // as only whole fixed steps move a body. It relies on the ball still being at x = 0 when start
  // was read.
  EXPECT_NEAR(ball.transform().position().x, 3.0 * (Time::fixedTime() - start), 1e-3)
      << "the body moves by the velocity content gave it";
  EXPECT_EQ(held.Result()->transform().position().x, 0.0f) << "a kinematic body stays";
}

}  // namespace
}  // namespace engine
