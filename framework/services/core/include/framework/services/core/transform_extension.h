#pragma once

#include <string_view>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/math/bounds.h"
#include "engine/math/vec3.h"
#include "framework/services/core/world_corners.h"

namespace Zarn::Core::TransformExtension {

// One coordinate of the world position replaced, the other two kept.
void SetX(engine::Transform& transform, float x);
void SetY(engine::Transform& transform, float y);
void SetZ(engine::Transform& transform, float z);
void SetXY(engine::Transform& transform, float x, float y);

// One coordinate of the local position replaced.
void SetLocalX(engine::Transform& transform, float x);
void SetLocalY(engine::Transform& transform, float y);
void SetLocalZ(engine::Transform& transform, float z);

// Local position zero, then local scale one, then local rotation identity.
void LocalIdentity(engine::Transform& transform);

// Clears `result`, then appends the direct children in sibling order.
void GetChilds(const engine::Transform& transform, std::vector<engine::Transform*>& result);

// Breadth-first from aParent itself: the shallowest transform named exactly aName (the parent
// included), nullptr when there is none.
engine::Transform* FindDeepChild(engine::Transform& aParent, std::string_view aName);

// Destroys every child's scene object, from the last child to the first, at the engine's next
// phase boundary.
void DestroyAllChildren(const engine::Transform& transform);

// The Ts on the active direct children: the subtree (the transform itself included) is searched
// depth-first over active objects, and only the Ts whose transform's parent is `transform` kept.
template <class T>
std::vector<T*> GetChildComponents(const engine::Transform& transform) {
  std::vector<T*> children;
  for (T* component : transform.sceneObject().GetComponentsInChildren<T>(false)) {
    if (component->transform().parent() == &transform) {
      children.push_back(component);
    }
  }
  return children;
}

// The axis-aligned box around the rectangle's four world corners: it starts at corner 0 with no
// size and grows to take in corners 1, 2 and 3.
template <WorldCornersSource RectTransform>
engine::Bounds GetWorldBounds(const RectTransform& rectTransform) {
  std::array<engine::Vec3, 4> corners{};
  rectTransform.GetWorldCorners(corners);
  engine::Bounds bounds(corners[0], engine::Vec3::zero);
  for (std::size_t i = 1; i < corners.size(); ++i) {
    bounds.SetMinMax(engine::Vec3::Min(bounds.min(), corners[i]),
                     engine::Vec3::Max(bounds.max(), corners[i]));
  }
  return bounds;
}

}  // namespace Zarn::Core::TransformExtension
