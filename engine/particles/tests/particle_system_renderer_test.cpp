/*
 * Renders an upright and a turned particle into a small texture and compares single pixels and the
 * renderer's bounds with positions worked out by hand.
 */
#include <gtest/gtest.h>

#include "engine/core/object_store.h"
#include "engine/core/transform.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/render_texture.h"
#include "engine/particles/particle_system_renderer.h"
#include "particles_test_support.h"

namespace engine::test {
namespace {

TEST_F(ParticlesTest, TheRendererDrawsEachParticleAsATintedSquare) {
  RenderTexture& target = ObjectStore::Create<RenderTexture>(64, 64, 24);
  SceneObject& eye = SceneObject::Create("camera");
  eye.transform().SetPosition({0, 0, -10});
  Camera& camera = eye.AddComponent<Camera>();
  camera.SetOrthographic(true);
  camera.SetOrthographicSize(4);  // 8 pixels per unit
  camera.SetTargetTexture(&target);
  camera.SetBackgroundColor(Color::black);

  ParticleSystem& system = MakeSystem([](ParticleSystem& s) {
    s.main().playOnAwake = false;
    s.main().startSpeed = 0.0f;
    s.main().startSize = 2.0f;  // 16 pixels across
    s.shape().enabled = false;
  });
  ParticleSystemRenderer& renderer = system.sceneObject().AddComponent<ParticleSystemRenderer>();
  system.transform().SetPosition({-2, 0, 0});
  ParticleEmitParams params;
  params.startColor = Color::red;
  // No position is given, so this particle sits at the system's origin, (-2, 0) in the world.
  system.Emit(params, 1);
  params.position = Vec3(4, 0, 0);  // local: two units right of the world centre
  params.startColor = Color::green;
  params.rotation = 45.0f;
  system.Emit(params, 1);
  camera.Render();

  // A world x lands on pixel 32 + 8x, so the red square around x = -2 covers pixels 8 to 24.
  EXPECT_EQ(target.GetPixel(16, 32), Color::red);    // (-2, 0)
  EXPECT_EQ(target.GetPixel(9, 32), Color::red);     // inside its 16-pixel square
  EXPECT_EQ(target.GetPixel(6, 32), Color::black);   // outside it
  EXPECT_EQ(target.GetPixel(48, 32), Color::green);  // (2, 0)
  // This pixel is 7 left and 7 up from the centre. An upright square reaches 8 each way and would
  // cover it; the turned one ends where the two offsets add up to about 11.3.
  EXPECT_EQ(target.GetPixel(41, 39), Color::black);  // the turned square's corner is cut
  EXPECT_EQ(target.GetPixel(48, 42), Color::green);  // and its tip reaches further up
  const Bounds box = renderer.bounds();
  // The bounds ignore rotation, so even the upright red square, whose edge is at -3, counts with
  // its half diagonal.
  EXPECT_NEAR(box.min().x, -2.0f - 1.4142f, 1e-3f);
  EXPECT_NEAR(box.max().x, 2.0f + 1.4142f, 1e-3f);

  system.Clear();
  camera.Render();
  EXPECT_EQ(target.GetPixel(16, 32), Color::black);
}

}  // namespace
}  // namespace engine::test
