/*
 * Small operations on transforms: replacing position axes, resetting local values, and collecting,
 * searching or destroying children. The axis setters read the whole vector, change the given parts
 * and write it back, so the other axes keep their values.
 */
#include "framework/services/core/transform_extension.h"

#include <deque>

#include "engine/core/destroy.h"
#include "engine/math/quat.h"
#include "engine/math/vec3.h"

namespace Zarn::Core::TransformExtension {

void SetX(engine::Transform& transform, float x) {
  engine::Vec3 p = transform.position();
  p.x = x;
  transform.SetPosition(p);
}

void SetY(engine::Transform& transform, float y) {
  engine::Vec3 p = transform.position();
  p.y = y;
  transform.SetPosition(p);
}

void SetZ(engine::Transform& transform, float z) {
  engine::Vec3 p = transform.position();
  p.z = z;
  transform.SetPosition(p);
}

void SetXY(engine::Transform& transform, float x, float y) {
  engine::Vec3 p = transform.position();
  p.x = x;
  p.y = y;
  transform.SetPosition(p);
}

void SetLocalX(engine::Transform& transform, float x) {
  engine::Vec3 p = transform.localPosition();
  p.x = x;
  transform.SetLocalPosition(p);
}

void SetLocalY(engine::Transform& transform, float y) {
  engine::Vec3 p = transform.localPosition();
  p.y = y;
  transform.SetLocalPosition(p);
}

void SetLocalZ(engine::Transform& transform, float z) {
  engine::Vec3 p = transform.localPosition();
  p.z = z;
  transform.SetLocalPosition(p);
}

void LocalIdentity(engine::Transform& transform) {
  transform.SetLocalPosition(engine::Vec3::zero);
  transform.SetLocalScale(engine::Vec3::one);
  transform.SetLocalRotation(engine::Quat::identity);
}

void GetChilds(const engine::Transform& transform, std::vector<engine::Transform*>& result) {
  // The caller's vector is reused, so earlier contents go even when there are no children.
  // Grandchildren are not collected.
  result.clear();
  for (std::size_t i = 0; i < transform.childCount(); ++i) {
    result.push_back(&transform.GetChild(i));
  }
}

engine::Transform* FindDeepChild(engine::Transform& aParent, std::string_view aName) {
  // Breadth-first, starting with aParent itself, which is returned if its own name matches. Among
  // several matches the shallowest wins, and on one level the first in child order.
  std::deque<engine::Transform*> queue{&aParent};
  while (!queue.empty()) {
    engine::Transform* current = queue.front();
    queue.pop_front();
    if (current->name() == aName) {
      return current;
    }
    for (std::size_t i = 0; i < current->childCount(); ++i) {
      queue.push_back(&current->GetChild(i));
    }
  }
  return nullptr;
}

void DestroyAllChildren(const engine::Transform& transform) {
  // Counts down so that a child leaving the list does not shift those still to be visited. With no
  // children the test fails before the body runs.
  for (std::size_t i = transform.childCount(); i-- > 0;) {
    engine::Destroy(transform.GetChild(i).sceneObject());
  }
}

}  // namespace Zarn::Core::TransformExtension
