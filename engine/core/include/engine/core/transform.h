#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/child_list.h"
#include "engine/core/component.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/quat.h"
#include "engine/math/vec3.h"

namespace engine {

// Position, rotation and scale of a scene object relative to its parent, and the owner of the
// object's children, in sibling order. The world matrix is kept until the pose of this transform
// or of an ancestor changes; a change marks the subtree, and the next read computes it again.
class Transform : public Component {
 public:
  ENGINE_COMPONENT(Transform, "Engine.Transform");

  Transform() = default;
  // Copies the local pose only; children are copied by Instantiate.
  Transform(const Transform& other);
  ~Transform() override;

  Vec3 localPosition() const { return _localPosition; }
  void SetLocalPosition(Vec3 position) {
    _localPosition = position;
    MarkWorldChanged();
  }
  Quat localRotation() const { return _localRotation; }
  void SetLocalRotation(Quat rotation) {
    _localRotation = rotation;
    MarkWorldChanged();
  }
  Vec3 localScale() const { return _localScale; }
  void SetLocalScale(Vec3 scale) {
    _localScale = scale;
    MarkWorldChanged();
  }
  // Degrees, Z-X-Y order, each wrapped to [0, 360).
  Vec3 localEulerAngles() const { return _localRotation.eulerAngles(); }
  void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }

  Vec3 position() const;
  void SetPosition(Vec3 position);
  Quat rotation() const;
  void SetRotation(Quat rotation);
  Vec3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
  // The world scale, exact without rotated non-uniform scales along the chain.
  Vec3 lossyScale() const;

  Vec3 right() const { return rotation() * Vec3::right; }
  Vec3 up() const { return rotation() * Vec3::up; }
  Vec3 forward() const { return rotation() * Vec3::forward; }

  const Matrix4x4& localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
  Vec3 TransformPoint(Vec3 point) const { return localToWorldMatrix().MultiplyPoint3x4(point); }
  Vec3 InverseTransformPoint(Vec3 point) const {
    return worldToLocalMatrix().MultiplyPoint3x4(point);
  }
  Vec3 TransformDirection(Vec3 direction) const { return rotation() * direction; }
  Vec3 InverseTransformDirection(Vec3 direction) const {
    return Quat::Inverse(rotation()) * direction;
  }
  Vec3 TransformVector(Vec3 vector) const { return localToWorldMatrix().MultiplyVector(vector); }

  Transform* parent() const { return _parent; }
  Transform& root();
  // Moves the object under `parent` (nullptr: a root of its scene) as the last child. With
  // `keepWorldPose` the world pose is kept, otherwise the local values. Activation follows the
  // new hierarchy. Parenting under itself or a descendant throws std::invalid_argument.
  void SetParent(Transform* parent, bool keepWorldPose = true);
  bool IsChildOf(const Transform& ancestor) const;  // true for itself too

  std::size_t childCount() const { return _children.size(); }
  Transform& GetChild(std::size_t index) const;
  // The position among its siblings (or among the scene's roots).
  std::size_t GetSiblingIndex() const;
  void SetSiblingIndex(std::size_t index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // A child by a '/' separated path of names ("Body/Head"); nullptr when there is none.
  Transform* Find(std::string_view path) const;

 private:
  friend class detail::Lifecycle;
  friend class SceneObject;

  // The list this object is in: its parent's children or its scene's roots.
  ChildList& Siblings() const;
  // The world pose of this transform and its descendants must be computed again.
  void MarkWorldChanged();

  Vec3 _localPosition{};
  Quat _localRotation = Quat::identity;
  Vec3 _localScale = Vec3::one;
  Transform* _parent = nullptr;
  ChildList _children;
  // Dirty means the whole subtree is dirty, so marking stops at the first dirty descendant.
  mutable Matrix4x4 _localToWorld;
  mutable bool _worldDirty = true;
};

}  // namespace engine
