#include "engine/core/transform.h"

#include <stdexcept>
#include <string>

#include "engine/core/destroy.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "lifecycle.h"

namespace engine {

Transform::Transform(const Transform& other)
    : Component(other),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_) {}

Transform::~Transform() = default;

Vec3 Transform::position() const {
  return parent_ != nullptr ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 position) {
  SetLocalPosition(parent_ != nullptr ? parent_->InverseTransformPoint(position) : position);
}

Quat Transform::rotation() const {
  return parent_ != nullptr ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quat rotation) {
  SetLocalRotation(parent_ != nullptr ? Quat::Inverse(parent_->rotation()) * rotation : rotation);
}

Vec3 Transform::lossyScale() const {
  return parent_ != nullptr ? Vec3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

const Matrix4x4& Transform::localToWorldMatrix() const {
  if (worldDirty_) {
    const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    localToWorld_ = parent_ != nullptr ? parent_->localToWorldMatrix() * local : local;
    worldDirty_ = false;
  }
  return localToWorld_;
}

void Transform::MarkWorldChanged() {
  if (worldDirty_) return;
  worldDirty_ = true;
  children_.ForEach([](SceneObject& child) {
    child.transform().MarkWorldChanged();
    return true;
  });
}

Transform& Transform::root() {
  Transform* at = this;
  while (at->parent_ != nullptr) at = at->parent_;
  return *at;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* at = this; at != nullptr; at = at->parent_) {
    if (at == &ancestor) return true;
  }
  return false;
}

void Transform::SetParent(Transform* parent, bool keepWorldPose) {
  if (parent == parent_) return;
  SceneObject& object = sceneObject();
  if (parent != nullptr && parent->IsChildOf(*this)) {
    throw std::invalid_argument("cannot parent '" + object.name() +
                                "' under itself or a descendant");
  }
  if (object.destroying_ || (parent != nullptr && parent->sceneObject().destroying_)) {
    Log::Error("SetParent: '" + object.name() + "' or its new parent is being destroyed");
    return;
  }
  const Vec3 worldPosition = position();
  const Quat worldRotation = rotation();
  const Vec3 worldScale = lossyScale();
  const bool wasActive = object.activeInHierarchy();
  Scene& scene = object.scene();

  std::unique_ptr<SceneObject> owned = detail::Lifecycle::Detach(object);
  if (parent != nullptr) {
    parent_ = parent;
    parent->children_.Add(std::move(owned));
    detail::Lifecycle::SetSceneOfSubtree(object, parent->sceneObject().scene());
    if (parent->sceneObject().isMarkedForDestroy() && !object.isMarkedForDestroy()) {
      Destroy(object);  // a marked parent takes its new children with it
    }
  } else {
    scene.roots_.Add(std::move(owned));
  }

  if (keepWorldPose) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    const Vec3 parentScale = parent != nullptr ? parent->lossyScale() : Vec3::one;
    auto divide = [](float value, float by) { return by != 0.0f ? value / by : value; };
    SetLocalScale({divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                   divide(worldScale.z, parentScale.z)});
  }
  MarkWorldChanged();  // a new parent, whatever the local values
  ++detail::State().structureVersion;
  detail::Lifecycle::Moved(object, wasActive);
}

Transform& Transform::GetChild(std::size_t index) const {
  if (index >= children_.size()) {
    throw std::out_of_range("child " + std::to_string(index) + " of '" + name() +
                            "' does not exist");
  }
  return children_.at(index).transform();
}

ChildList& Transform::Siblings() const {
  return parent_ != nullptr ? parent_->children_ : sceneObject().scene().roots_;
}

std::size_t Transform::GetSiblingIndex() const { return Siblings().IndexOf(sceneObject()); }

void Transform::SetSiblingIndex(std::size_t index) { Siblings().Move(sceneObject(), index); }

void Transform::SetAsLastSibling() {
  ChildList& siblings = Siblings();
  siblings.Move(sceneObject(), siblings.size() - 1);
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    const Transform* next = nullptr;
    at->children_.ForEach([&](SceneObject& child) {
      if (child.name() == name) next = &child.transform();
      return next == nullptr;
    });
    if (next == nullptr) return nullptr;
    at = next;
  }
  return at == this ? nullptr : const_cast<Transform*>(at);
}

}  // namespace engine
