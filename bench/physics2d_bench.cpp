// The 2D world at three sizes, always at the same density (a square that grows with the count,
// about one collider per two square units, half boxes and half circles of size 1):
//   - an overlap-point query, per query, beside a scan of every collider that answers the same;
//   - one physics step with every collider on a moving body, per collider, beside a plain loop
//     that moves the same number of points and boxes.
//   - the same step with a collision-stay receiver on every object, so each contact in force
//     delivers two messages a step;
//   - beside both, a uniform-grid broad phase in plain arrays: the points moved, binned into
//     cells of the colliders' size, and every pair in neighbouring cells tested for overlap.
// A query's cost should grow with the tree's height only, so its per-query time stays nearly
// flat while the scan's grows with the count; a step's per-collider time should stay flat too.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "bench_engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics2d/body2d.h"
#include "engine/physics2d/box_collider2d.h"
#include "engine/physics2d/circle_collider2d.h"
#include "engine/physics2d/collision2d.h"
#include "engine/physics2d/contact_messages.h"
#include "engine/physics2d/physics2d.h"

namespace {

using engine::Vec2;

constexpr double kStep = 0.02;

// Counts the stays its object hears.
class StayCounter : public engine::Behaviour, public engine::IOnCollision2DStay {
  ENGINE_COMPONENT(StayCounter, "Bench.StayCounter");

 public:
  long stays = 0;
  void OnCollision2DStay(const engine::Collision2D&) override { ++stays; }
};

float SideFor(int count) { return std::sqrt(static_cast<float>(count) * 2.0f); }

std::vector<engine::Collider2D*> MakeColliders(int count, bool moving) {
  std::mt19937 random(11);
  const float side = SideFor(count);
  std::uniform_real_distribution<float> coordinate(0.0f, side);
  std::uniform_real_distribution<float> speed(-1.0f, 1.0f);
  std::vector<engine::Collider2D*> colliders;
  colliders.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    engine::SceneObject& object = engine::SceneObject::Create("piece");
    object.transform().SetPosition({coordinate(random), coordinate(random), 0});
    if (i % 2 == 0) {
      colliders.push_back(&object.AddComponent<engine::BoxCollider2D>());
    } else {
      colliders.push_back(&object.AddComponent<engine::CircleCollider2D>());
    }
    if (moving) {
      engine::Body2D& body = object.AddComponent<engine::Body2D>();
      body.SetBodyType(engine::BodyType2D::Kinematic);
      body.SetVelocity({speed(random), speed(random)});
    }
  }
  return colliders;
}

std::vector<Vec2> QueryPoints(int count) {
  std::mt19937 random(5);
  std::uniform_real_distribution<float> coordinate(0.0f, SideFor(count));
  std::vector<Vec2> points(1024);
  for (Vec2& p : points) p = {coordinate(random), coordinate(random)};
  return points;
}

void BM_OverlapPointAll(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  bench::BenchEngine engine;
  MakeColliders(count, false);
  const std::vector<Vec2> points = QueryPoints(count);
  std::vector<engine::Collider2D*> results;
  std::size_t next = 0;
  std::size_t hits = 0;
  for (auto _ : state) {
    hits += engine::Physics2D::OverlapPointAll(points[next++ % points.size()], results);
    benchmark::DoNotOptimize(results.data());
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["hits"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OverlapPointAll)->Arg(2000)->Arg(20000)->Arg(200000);

// The anchor: every collider's own point test, in creation order.
void BM_OverlapPointScan(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  bench::BenchEngine engine;
  const std::vector<engine::Collider2D*> colliders = MakeColliders(count, false);
  const std::vector<Vec2> points = QueryPoints(count);
  std::vector<engine::Collider2D*> results;
  std::size_t next = 0;
  for (auto _ : state) {
    const Vec2 point = points[next++ % points.size()];
    results.clear();
    for (engine::Collider2D* collider : colliders) {
      if (collider->OverlapPoint(point)) results.push_back(collider);
    }
    benchmark::DoNotOptimize(results.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OverlapPointScan)->Arg(2000)->Arg(20000)->Arg(200000);

void StepMoving(benchmark::State& state, bool receivers) {
  const int count = static_cast<int>(state.range(0));
  bench::BenchEngine engine;
  std::vector<engine::Body2D*> bodies;
  for (engine::Collider2D* collider : MakeColliders(count, true)) {
    bodies.push_back(collider->attachedBody());
    if (receivers) collider->sceneObject().AddComponent<StayCounter>();
  }
  engine.Tick(kStep);  // the first step finds every contact
  int steps = 0;
  for (auto _ : state) {
    // Every 25 steps the bodies turn back, so the crowd keeps its density.
    if (++steps % 25 == 0) {
      for (engine::Body2D* body : bodies) body->SetVelocity(-body->velocity());
    }
    engine.Tick(kStep);
  }
  state.SetItemsProcessed(state.iterations() * count);
}

void BM_PhysicsStepMoving(benchmark::State& state) { StepMoving(state, false); }
BENCHMARK(BM_PhysicsStepMoving)->Arg(500)->Arg(5000)->Arg(50000);

void BM_PhysicsStepMovingStayReceivers(benchmark::State& state) { StepMoving(state, true); }
BENCHMARK(BM_PhysicsStepMovingStayReceivers)->Arg(500)->Arg(5000)->Arg(50000);

// The grid anchor: points moved, counted into cells of side 1 (the colliders' size), and each
// point tested against the points of its own and the neighbouring cells for box overlap.
void BM_PhysicsStepGridAnchor(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const float side = SideFor(count);
  const int cells = static_cast<int>(std::ceil(side)) + 2;
  std::mt19937 random(11);
  std::uniform_real_distribution<float> coordinate(0.0f, side);
  std::uniform_real_distribution<float> speed(-1.0f, 1.0f);
  std::vector<Vec2> positions(static_cast<std::size_t>(count));
  std::vector<Vec2> velocities(static_cast<std::size_t>(count));
  for (std::size_t i = 0; i < positions.size(); ++i) {
    positions[i] = {coordinate(random), coordinate(random)};
    velocities[i] = {speed(random), speed(random)};
  }
  std::vector<std::uint32_t> cellOf(positions.size());
  std::vector<std::uint32_t> starts(static_cast<std::size_t>(cells) * cells + 1);
  std::vector<std::uint32_t> sorted(positions.size());
  std::vector<std::uint32_t> fill(starts.size());
  const auto cellIndex = [cells](Vec2 p) {
    const int x = std::clamp(static_cast<int>(p.x) + 1, 0, cells - 1);
    const int y = std::clamp(static_cast<int>(p.y) + 1, 0, cells - 1);
    return static_cast<std::uint32_t>(y * cells + x);
  };
  int steps = 0;
  std::size_t pairs = 0;
  for (auto _ : state) {
    const float sign = (++steps / 25) % 2 == 0 ? 1.0f : -1.0f;
    std::fill(starts.begin(), starts.end(), 0u);
    for (std::size_t i = 0; i < positions.size(); ++i) {
      positions[i] += velocities[i] * (sign * static_cast<float>(kStep));
      cellOf[i] = cellIndex(positions[i]);
      ++starts[cellOf[i] + 1];
    }
    for (std::size_t c = 1; c < starts.size(); ++c) starts[c] += starts[c - 1];
    std::copy(starts.begin(), starts.end(), fill.begin());
    for (std::size_t i = 0; i < positions.size(); ++i) {
      sorted[fill[cellOf[i]]++] = static_cast<std::uint32_t>(i);
    }
    pairs = 0;
    for (std::size_t i = 0; i < positions.size(); ++i) {
      const int cx = static_cast<int>(cellOf[i] % static_cast<std::uint32_t>(cells));
      const int cy = static_cast<int>(cellOf[i] / static_cast<std::uint32_t>(cells));
      for (int y = std::max(cy - 1, 0); y <= std::min(cy + 1, cells - 1); ++y) {
        for (int x = std::max(cx - 1, 0); x <= std::min(cx + 1, cells - 1); ++x) {
          const std::size_t cell = static_cast<std::size_t>(y * cells + x);
          for (std::uint32_t k = starts[cell]; k < starts[cell + 1]; ++k) {
            const std::uint32_t j = sorted[k];
            if (j <= i) continue;
            const Vec2 d = positions[j] - positions[i];
            if (std::abs(d.x) < 1.0f && std::abs(d.y) < 1.0f) ++pairs;
          }
        }
      }
    }
    benchmark::DoNotOptimize(pairs);
  }
  state.counters["pairs"] = static_cast<double>(pairs);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PhysicsStepGridAnchor)->Arg(500)->Arg(5000)->Arg(50000);

// The anchor: a plain loop moving as many points and their boxes.
void BM_PhysicsStepAnchor(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::mt19937 random(11);
  std::uniform_real_distribution<float> coordinate(0.0f, SideFor(count));
  std::vector<Vec2> positions(static_cast<std::size_t>(count));
  std::vector<Vec2> velocities(static_cast<std::size_t>(count));
  std::vector<Vec2> boxes(static_cast<std::size_t>(count) * 2);
  for (std::size_t i = 0; i < positions.size(); ++i) {
    positions[i] = {coordinate(random), coordinate(random)};
    velocities[i] = {0.5f, -0.5f};
  }
  for (auto _ : state) {
    for (std::size_t i = 0; i < positions.size(); ++i) {
      positions[i] += velocities[i] * static_cast<float>(kStep);
      boxes[2 * i] = positions[i] - Vec2(0.5f, 0.5f);
      boxes[2 * i + 1] = positions[i] + Vec2(0.5f, 0.5f);
    }
    benchmark::DoNotOptimize(boxes.data());
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PhysicsStepAnchor)->Arg(500)->Arg(5000)->Arg(50000);

}  // namespace
