#pragma once

#include <cstddef>
#include <limits>
#include <vector>

#include "engine/core/layer_mask.h"
#include "engine/math/ray.h"
#include "engine/math/vec2.h"
#include "engine/physics2d/raycast_hit2d.h"

namespace engine {

class Engine;
class Collider2D;
class TypeRegistry;
struct ProjectSettings;

// The 2D world: queries over the live colliders, the physics step and its settings.
//
// Queries find enabled colliders on active objects only, on the layers of the mask and with a
// world z in [minZ, maxZ]. Their order is fixed: ascending world z of the collider's transform
// (nearest a camera looking along +z first), ties broken by age, oldest collider first; ray
// queries order by distance along the ray first. They see the poses the world took at the last
// physics step or SyncTransforms, and every collider enabled or changed since.
//
// The step (in the fixed-step phase, after the PhysicsStep callbacks and the fixed tweens) moves
// the bodies, takes the transforms that moved, finds the contacts through the broad phase and
// delivers enter, stay and exit messages (contact_messages.h). Any two live colliders of
// different objects and different bodies touch when the layer collision matrix allows; the
// contact is a trigger contact when either is a trigger.
class Physics2D {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // Installs the 2D world into a new engine (engine::InstallModules does it). Opening a content
  // folder sets the layer collision matrix from its project.json (ApplyProjectSettings).
  static void Install(Engine& engine);
  // Every pair of layers collides again, then the pairs the project ignores do not.
  static void ApplyProjectSettings(const ProjectSettings& settings);

  // World units per second squared; (0, -9.81) by default.
  static Vec2 gravity();
  static void SetGravity(Vec2 gravity);
  // The layer collision matrix: every pair of layers collides until told otherwise.
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
  // Takes every moved transform now instead of at the next step.
  static void SyncTransforms();

  static std::vector<Collider2D*> OverlapPointAll(Vec2 point,
                                                  LayerMask mask = LayerMask::Everything(),
                                                  float minZ = -kInfinity, float maxZ = kInfinity);
  // The same into `results` (cleared first); returns the count.
  static std::size_t OverlapPointAll(Vec2 point, std::vector<Collider2D*>& results,
                                     LayerMask mask = LayerMask::Everything(),
                                     float minZ = -kInfinity, float maxZ = kInfinity);
  // The first of OverlapPointAll, or nullptr.
  static Collider2D* OverlapPoint(Vec2 point, LayerMask mask = LayerMask::Everything(),
                                  float minZ = -kInfinity, float maxZ = kInfinity);
  static std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius,
                                                   LayerMask mask = LayerMask::Everything(),
                                                   float minZ = -kInfinity, float maxZ = kInfinity);
  // A box of `size` around `center`, turned by `angle` degrees counter-clockwise.
  static std::vector<Collider2D*> OverlapBoxAll(Vec2 center, Vec2 size, float angle,
                                                LayerMask mask = LayerMask::Everything(),
                                                float minZ = -kInfinity, float maxZ = kInfinity);

  // The nearest hit along the ray within `distance`; ties by z and age as above.
  static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = kInfinity,
                              LayerMask mask = LayerMask::Everything(), float minZ = -kInfinity,
                              float maxZ = kInfinity);
  // Every hit, nearest first.
  static std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction,
                                              float distance = kInfinity,
                                              LayerMask mask = LayerMask::Everything(),
                                              float minZ = -kInfinity, float maxZ = kInfinity);
  // A 3D ray (a camera's) against the shapes, each in the plane z = its object's world z:
  // every shape the ray crosses within `distance`, nearest along the ray first. The hits' points
  // are the x and y where the ray crosses the shape's plane.
  static std::vector<RaycastHit2D> RaycastAll(const Ray& ray, float distance = kInfinity,
                                              LayerMask mask = LayerMask::Everything());
};

// Registers the colliders and the body, so content can place them.
void RegisterEnginePhysics2DTypes(TypeRegistry& registry);

}  // namespace engine
