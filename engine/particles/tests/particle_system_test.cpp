#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/event/delegate.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/runtime/random.h"
#include "particles_test_support.h"

namespace engine::test {
namespace {

// A one-second effect of three bursts and no steady rate; each particle lives 0.3 s.
void Bursts(ParticleSystem& system) {
  system.main().duration = 1.0f;
  system.main().looping = false;
  system.main().startLifetime = 0.3f;
  system.main().startSpeed = 0.0f;
  system.emission().rateOverTime = 0.0f;
  system.emission().bursts = {{0.255f, 5}, {0.505f, 3}, {0.91f, 2}};
  system.shape().enabled = false;
}

TEST_F(ParticlesTest, BurstsFireAtTheirTimesAndTheEffectEndsWithItsLastParticle) {
  int stops = 0;
  ParticleSystem& system = MakeSystem([](ParticleSystem& s) {
    Bursts(s);
    s.main().stopAction = ParticleStopAction::Callback;
  });
  system.onStopped() += Lambda([&stops] { ++stops; });
  ASSERT_TRUE(system.isPlaying());

  // Frame k ends at k/60 s into the cycle. A burst fires in the first frame that reaches its
  // time; its particles go in the first frame that reaches their emission plus 0.3 s.
  const auto expected = [](int frame) {
    const double now = frame / 60.0;
    int alive = 0;
    for (const auto& [time, count] : {std::pair{0.255, 5}, {0.505, 3}, {0.91, 2}}) {
      if (now >= time && now < time + 0.3) alive += count;
    }
    return alive;
  };
  for (int frame = 1; frame <= 80; ++frame) {
    Step();
    ASSERT_EQ(system.particleCount(), expected(frame)) << "frame " << frame;
    // Emission ends with the cycle (frame 60); the effect lasts until the last burst's
    // particles have gone (0.91 + 0.3 s: frame 73).
    EXPECT_EQ(system.isEmitting(), frame < 60) << "frame " << frame;
    EXPECT_EQ(system.isPlaying(), frame < 73) << "frame " << frame;
    EXPECT_EQ(system.IsAlive(), frame < 73) << "frame " << frame;
    EXPECT_EQ(stops, frame < 73 ? 0 : 1) << "frame " << frame;
  }
}

TEST_F(ParticlesTest, TheStopActionDisablesOrDestroysTheObject) {
  ParticleSystem& disabled = MakeSystem([](ParticleSystem& s) {
    Bursts(s);
    s.main().stopAction = ParticleStopAction::Disable;
  });
  const Ref<SceneObject> destroyed = &MakeSystem([](ParticleSystem& s) {
                                        Bursts(s);
                                        s.main().stopAction = ParticleStopAction::Destroy;
                                      }).sceneObject();
  Step(72);
  EXPECT_TRUE(disabled.sceneObject().activeSelf());
  EXPECT_TRUE(destroyed);
  Step();
  EXPECT_FALSE(disabled.sceneObject().activeSelf());
  EXPECT_FALSE(destroyed);
}

TEST_F(ParticlesTest, LoopingSystemsFireTheirBurstsEveryCycleAndEmitAtTheirRate) {
  ParticleSystem& system = MakeSystem([](ParticleSystem& s) {
    s.main().duration = 0.5f;
    s.main().startLifetime = 10.0f;
    s.emission().rateOverTime = 0.0f;
    s.emission().bursts = {{0.0f, 4}};
  });
  Step();
  EXPECT_EQ(system.particleCount(), 4);  // time 0 fires in the first frame
  Step(29);
  EXPECT_EQ(system.particleCount(), 4);
  Step();  // 31 frames: the second cycle has begun
  EXPECT_EQ(system.particleCount(), 8);
  EXPECT_TRUE(system.isEmitting());

  ParticleSystem& steady = MakeSystem([](ParticleSystem& s) {
    s.main().startLifetime = 10.0f;
    s.emission().rateOverTime = 30.0f;
  });
  Step(60);
  EXPECT_EQ(steady.particleCount(), 30);  // one second at 30 a second
}

// Counts from content as large as an int: no burst or step emits more than the system holds,
// as with Emit, whether the particles stay or die inside the frame. Unbounded, one frame of
// these would take billions of emissions.
TEST_F(ParticlesTest, BurstsAndRatesEmitNoMoreThanTheSystemHolds) {
  const auto huge = [](float lifetime, float rate) {
    return [=](ParticleSystem& s) {
      s.main().duration = 0.05f;  // six cycles in the frame below
      s.main().maxParticles = 50;
      s.main().startLifetime = lifetime;
      s.emission().bursts = {{0.0f, std::numeric_limits<int>::max()}};
      s.emission().rateOverTime = rate;
    };
  };
  ParticleSystem& lasting = MakeSystem(huge(10.0f, 1e12f));
  // Each burst's particles are older than their lifetime when the frame ends.
  ParticleSystem& fleeting = MakeSystem(huge(0.001f, 0.0f));
  lasting.Advance(0.3);
  fleeting.Advance(0.3);
  EXPECT_EQ(lasting.particleCount(), 50);
  EXPECT_EQ(fleeting.particleCount(), 0);
  EXPECT_TRUE(fleeting.isEmitting());
}

TEST_F(ParticlesTest, StopClearEmitAndPlayReachTheChildSystemsToo) {
  ParticleSystem& parent = MakeSystem([](ParticleSystem& s) {
    s.main().startLifetime = 1.0f;
    s.emission().rateOverTime = 60.0f;
  });
  ParticleSystem& child = MakeSystem(
      [](ParticleSystem& s) {
        s.main().startLifetime = 1.0f;
        s.emission().rateOverTime = 60.0f;
      },
      &parent.sceneObject(), "child");
  Step(30);
  ASSERT_GT(child.particleCount(), 0);

  parent.Stop();  // stop emitting: the particles play out
  EXPECT_FALSE(parent.isEmitting());
  EXPECT_FALSE(child.isEmitting());
  EXPECT_TRUE(parent.isPlaying());
  const int left = child.particleCount();
  Step();
  EXPECT_EQ(child.particleCount(), left);  // none gone yet, none new
  EXPECT_TRUE(parent.IsAlive());
  Step(60);
  EXPECT_FALSE(parent.IsAlive());
  EXPECT_FALSE(child.isPlaying());

  parent.Play();
  Step(10);
  EXPECT_TRUE(child.isEmitting());
  parent.Stop(false, ParticleStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(parent.particleCount(), 0);
  EXPECT_FALSE(parent.isPlaying());
  EXPECT_TRUE(parent.IsAlive(true)) << "the child still plays";
  EXPECT_FALSE(parent.IsAlive(false));
  parent.Clear();
  EXPECT_EQ(child.particleCount(), 0);
  EXPECT_TRUE(child.isEmitting());

  // Emit works without playing, and the particles still move and expire.
  parent.Emit(3);
  EXPECT_EQ(parent.particleCount(), 3);
  EXPECT_FALSE(parent.isPlaying());
  Step(61);
  EXPECT_EQ(parent.particleCount(), 0);

  // Deactivating the object stops everything and forgets the particles.
  child.Emit(5);
  child.sceneObject().SetActive(false);
  EXPECT_EQ(child.particleCount(), 0);
  EXPECT_FALSE(child.isPlaying());
}

TEST_F(ParticlesTest, LiveParticlesCanBeReadChangedAndWrittenBack) {
  ParticleSystem& system = MakeSystem([](ParticleSystem& s) {
    s.main().playOnAwake = false;
    s.main().maxParticles = 4;
    s.main().startLifetime = 2.0f;
    s.main().startSpeed = 0.0f;
  });
  ParticleEmitParams at;
  at.position = Vec3(1, 2, 0);
  system.Emit(at, 10);
  EXPECT_EQ(system.particleCount(), 4) << "no more than maxParticles";

  std::vector<Particle> buffer(8);
  const int count = system.GetParticles(buffer);
  ASSERT_EQ(count, 4);
  EXPECT_EQ(buffer[0].position, Vec3(1, 2, 0));
  EXPECT_EQ(buffer[0].remainingLifetime, 2.0f);
  for (int i = 0; i < count; ++i) buffer[static_cast<std::size_t>(i)].position.x += 10.0f;
  buffer[3].remainingLifetime = 0.0f;
  system.SetParticles(std::span(buffer).first(static_cast<std::size_t>(count)));
  EXPECT_EQ(system.particles()[0].position.x, 11.0f);
  Step();
  EXPECT_EQ(system.particleCount(), 3) << "a particle written without lifetime goes";

  system.SetParticles(buffer);  // eight given, four kept
  EXPECT_EQ(system.particleCount(), 4);
}

// One shape at a time, 200 particles each: where they start and where they head.
TEST_F(ParticlesTest, ShapesPlaceAndAimTheParticles) {
  struct Case {
    ParticleShapeType type;
    bool (*placed)(const Particle&);
  };
  const Case cases[] = {
      {ParticleShapeType::Point,
       [](const Particle& p) {
         return p.position == Vec3::zero && std::abs(p.velocity.magnitude() - 2.0f) < 1e-4f;
       }},
      {ParticleShapeType::Circle,
       [](const Particle& p) {
         const float out = Vec3::Dot(p.position, p.velocity);
         return p.position.magnitude() <= 3.0f + 1e-4f && out >= -1e-4f;
       }},
      {ParticleShapeType::Box,
       [](const Particle& p) {
         return std::abs(p.position.x) <= 2.0f && std::abs(p.position.y) <= 1.0f &&
                p.velocity == Vec3(0, 2, 0);
       }},
      {ParticleShapeType::Cone,
       [](const Particle& p) {
         const float lean = std::atan2(std::abs(p.velocity.x), p.velocity.y) * Mathf::Rad2Deg;
         return std::abs(p.position.x) <= 3.0f && p.position.y == 0.0f && lean <= 30.0f + 1e-3f;
       }},
  };
  for (const Case& c : cases) {
    ParticleSystem& system = MakeSystem([&](ParticleSystem& s) {
      s.main().playOnAwake = false;
      s.main().startSpeed = 2.0f;
      s.shape().shapeType = c.type;
      s.shape().radius = 3.0f;
      s.shape().angle = 30.0f;
      if (c.type == ParticleShapeType::Box) s.shape().scale = {4, 2, 0};
    });
    system.Emit(200);
    int wrong = 0;
    for (const Particle& particle : system.particles()) wrong += c.placed(particle) ? 0 : 1;
    EXPECT_EQ(wrong, 0) << "shape " << static_cast<int>(c.type);
  }
}

TEST_F(ParticlesTest, LocalParticlesMoveWithTheirObjectAndWorldOnesStay) {
  const auto still = [](ParticleSimulationSpace space) {
    return [space](ParticleSystem& s) {
      s.main().playOnAwake = false;
      s.main().startSpeed = 0.0f;
      s.main().simulationSpace = space;
      s.shape().enabled = false;
    };
  };
  ParticleSystem& local = MakeSystem(still(ParticleSimulationSpace::Local));
  ParticleSystem& world = MakeSystem(still(ParticleSimulationSpace::World));
  local.transform().SetPosition({5, 0, 0});
  world.transform().SetPosition({5, 0, 0});
  local.Emit(1);
  world.Emit(1);
  EXPECT_EQ(local.particles()[0].position, Vec3::zero);     // in the system's own space
  EXPECT_EQ(world.particles()[0].position, Vec3(5, 0, 0));  // in the world
  local.transform().SetPosition({-5, 0, 0});
  world.transform().SetPosition({-5, 0, 0});
  EXPECT_EQ(local.particles()[0].position, Vec3::zero);
  EXPECT_EQ(world.particles()[0].position, Vec3(5, 0, 0));

  // Gravity pulls down the world's y whichever way the system is turned.
  ParticleSystem& falling = MakeSystem([](ParticleSystem& s) {
    s.main().playOnAwake = false;
    s.main().startSpeed = 0.0f;
    s.main().gravityModifier = 1.0f;
    s.shape().enabled = false;
  });
  falling.transform().SetEulerAngles({0, 0, 90});
  falling.Emit(1);
  Step(60);
  const Vec3 moved = falling.transform().TransformDirection(falling.particles()[0].velocity);
  EXPECT_NEAR(moved.y, -9.81f, 1e-3f);
  EXPECT_NEAR(moved.x, 0.0f, 1e-3f);
}

TEST_F(ParticlesTest, RandomStartValuesRepeatUnderOneSeed) {
  const auto configure = [](std::uint32_t seed, bool automatic) {
    return [=](ParticleSystem& s) {
      s.main().startSpeed = MinMaxValue(1.0f, 5.0f);
      s.main().startSize = MinMaxValue(0.5f, 2.0f);
      s.main().startColor = MinMaxColor(Color::red, Color::blue);
      s.main().startLifetime = 10.0f;
      s.shape().shapeType = ParticleShapeType::Circle;
      s.SetUseAutoRandomSeed(automatic);
      s.SetRandomSeed(seed);
    };
  };
  ParticleSystem& a = MakeSystem(configure(42, false));
  ParticleSystem& b = MakeSystem(configure(42, false));
  ParticleSystem& c = MakeSystem(configure(43, false));
  Step(30);
  ASSERT_EQ(a.particleCount(), 5);
  EXPECT_TRUE(std::equal(a.particles().begin(), a.particles().end(), b.particles().begin()));
  EXPECT_NE(a.particles()[0], c.particles()[0]);
  for (const Particle& p : a.particles()) {
    const float speed = p.velocity.magnitude();
    EXPECT_TRUE(speed >= 1.0f - 1e-4f && speed <= 5.0f + 1e-4f) << speed;
    EXPECT_TRUE(p.startSize >= 0.5f && p.startSize <= 2.0f);
    EXPECT_EQ(p.startColor.g, 0.0f);  // between red and blue
  }

  // Seeds drawn from the engine's generator: the same engine seed, the same effect.
  Random::Seed(7);
  ParticleSystem& first = MakeSystem(configure(0, true));
  Step(30);
  const std::vector<Particle> seen(first.particles().begin(), first.particles().end());
  first.Stop(true, ParticleStopBehavior::StopEmittingAndClear);
  Random::Seed(7);
  first.Play();
  Step(30);
  EXPECT_TRUE(std::equal(seen.begin(), seen.end(), first.particles().begin()));
}

}  // namespace
}  // namespace engine::test
