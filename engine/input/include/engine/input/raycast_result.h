#pragma once

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/graphics/camera.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"

namespace engine {

class BaseRaycaster;

// What lies under a screen point, as a raycaster found it. A miss has no object: isValid() is
// false and the world position is (0, 0, 0).
struct RaycastResult {
  Ref<SceneObject> object;
  Ref<BaseRaycaster> raycaster;
  // The raycaster's camera; missing for a miss, and for a hit no camera produced (a screen-space
  // canvas).
  Ref<Camera> camera;
  // A collider hit: the x and y where the camera's ray meets the collider's plane, and the
  // collider's z. A UI hit: the point on the element's plane.
  Vec3 worldPosition;
  Vec2 screenPosition;
  float distance = 0.0f;  // along the camera's ray

  // Ordering keys the raycasters set: higher sorting layers, orders and depths come first.
  int sortingLayer = 0;
  int sortingOrder = 0;
  int depth = 0;

  bool isValid() const { return static_cast<bool>(object); }
  bool hasCamera() const { return static_cast<bool>(camera); }
};

}  // namespace engine
