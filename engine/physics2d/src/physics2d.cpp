/*
 * Static front of 2D physics: the calls fetch the one world from the engine and forward to it,
 * packing layer mask and depth range into a filter and shapes into convex form. Install has to
 * come first, since it creates that world, steps it in the fixed phase and registers the project
 * settings handler.
 */
#include "engine/physics2d/physics2d.h"

#include <cmath>

#include "engine/assets/assets.h"
#include "engine/assets/project_settings.h"
#include "engine/core/engine_context.h"
#include "engine/core/time.h"
#include "engine/loop/engine.h"
#include "engine/math/mathf.h"
#include "physics2d_world.h"

namespace engine {
namespace {

using detail::Physics2DWorld;

Physics2DWorld::Filter MakeFilter(LayerMask mask, float minZ, float maxZ) {
  return {mask, minZ, maxZ};
}

}  // namespace

void Physics2D::Install(Engine& engine) {
  engine.context().Emplace<Physics2DWorld>();
  // Installed after the tweens, so the step follows the PhysicsStep callbacks and fixed tweens.
  engine.AddPhaseHandler(FramePhase::FixedStep,
                         [] { Physics2DWorld::Get().Step(static_cast<float>(Time::deltaTime())); });
  Assets::AddProjectSettingsHandler(&Physics2D::ApplyProjectSettings);
}

// Replaces the whole layer table: all pairs are switched on before the listed ones are switched
// off, so a pair dropped from the settings collides again. Changes made earlier through
// IgnoreLayerCollision are lost too.
void Physics2D::ApplyProjectSettings(const ProjectSettings& settings) {
  Physics2DWorld& world = Physics2DWorld::Get();
  for (int a = 0; a < 32; ++a) {
    // Starting b at a visits each unordered pair once, a layer with itself included: 528 calls for
    // 32 layers.
    for (int b = a; b < 32; ++b) world.SetLayersCollide(a, b, true);
  }
  for (const LayerPair& pair : settings.physics2d.ignoreLayerCollisions) {
    world.SetLayersCollide(pair.layerA, pair.layerB, false);
  }
}

Vec2 Physics2D::gravity() { return Physics2DWorld::Get().gravity(); }
void Physics2D::SetGravity(Vec2 gravity) { Physics2DWorld::Get().SetGravity(gravity); }

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  // The world stores which layers collide, so the flag is inverted here and again when read back.
  Physics2DWorld::Get().SetLayersCollide(layerA, layerB, !ignore);
}

bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) {
  return !Physics2DWorld::Get().LayersCollide(layerA, layerB);
}

void Physics2D::SyncTransforms() { Physics2DWorld::Get().SyncTransforms(); }

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point, LayerMask mask, float minZ,
                                                    float maxZ) {
  std::vector<Collider2D*> results;
  OverlapPointAll(point, results, mask, minZ, maxZ);
  return results;
}

std::size_t Physics2D::OverlapPointAll(Vec2 point, std::vector<Collider2D*>& results,
                                       LayerMask mask, float minZ, float maxZ) {
  Physics2DWorld::Get().OverlapPoint(point, MakeFilter(mask, minZ, maxZ), results);
  return results.size();
}

// Gathers all matches and returns the first, so it costs as much as OverlapPointAll, and the
// world's order decides which collider that is.
Collider2D* Physics2D::OverlapPoint(Vec2 point, LayerMask mask, float minZ, float maxZ) {
  std::vector<Collider2D*> results;
  OverlapPointAll(point, results, mask, minZ, maxZ);
  return results.empty() ? nullptr : results.front();
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 center, float radius, LayerMask mask,
                                                     float minZ, float maxZ) {
  detail::Convex2 circle;
  // A circle is one point with a radius; a negative radius counts as positive.
  circle.count = 1;
  circle.points[0] = center;
  circle.radius = std::fabs(radius);
  std::vector<Collider2D*> results;
  Physics2DWorld::Get().OverlapConvex(circle, MakeFilter(mask, minZ, maxZ), results);
  return results;
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vec2 center, Vec2 size, float angle,
                                                  LayerMask mask, float minZ, float maxZ) {
  const float radians = angle * Mathf::Deg2Rad;
  const Vec2 axisX(std::cos(radians), std::sin(radians));
  // The x axis turned a quarter further. At 90 degrees the axes are about (0, 1) and (-1, 0), so a
  // size of (4, 2) covers 2 across and 4 up.
  const Vec2 axisY(-axisX.y, axisX.x);
  const Vec2 half(std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f);
  detail::Convex2 box;
  box.count = 4;
  // Counterclockwise from the corner at minus x and minus y, the same order BoxCollider2D uses for
  // its corners.
  box.points = {center - axisX * half.x - axisY * half.y, center + axisX * half.x - axisY * half.y,
                center + axisX * half.x + axisY * half.y, center - axisX * half.x + axisY * half.y};
  std::vector<Collider2D*> results;
  Physics2DWorld::Get().OverlapConvex(box, MakeFilter(mask, minZ, maxZ), results);
  return results;
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask,
                                float minZ, float maxZ) {
  // All hits are collected even though one is returned, and the world's ordering of them decides
  // which one comes first.
  std::vector<RaycastHit2D> hits = RaycastAll(origin, direction, distance, mask, minZ, maxZ);
  return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                                LayerMask mask, float minZ, float maxZ) {
  std::vector<RaycastHit2D> hits;
  Physics2DWorld::Get().Raycast(origin, direction, distance, MakeFilter(mask, minZ, maxZ), hits);
  return hits;
}

// Takes a Ray in place of a 2D origin and direction, and has no depth range to filter by: only the
// mask limits the hits.
std::vector<RaycastHit2D> Physics2D::RaycastAll(const Ray& ray, float distance, LayerMask mask) {
  std::vector<RaycastHit2D> hits;
  Physics2DWorld::Get().Raycast(ray, distance, mask, hits);
  return hits;
}

}  // namespace engine
