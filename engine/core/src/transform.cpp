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
      _localPosition(other._localPosition),
      _localRotation(other._localRotation),
      _localScale(other._localScale) {}

Transform::~Transform() = default;

Vec3 Transform::position() const {
  return _parent != nullptr ? _parent->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(Vec3 position) {
  _localPosition = _parent != nullptr ? _parent->InverseTransformPoint(position) : position;
}

Quat Transform::rotation() const {
  return _parent != nullptr ? _parent->rotation() * _localRotation : _localRotation;
}

void Transform::SetRotation(Quat rotation) {
  _localRotation = _parent != nullptr ? Quat::Inverse(_parent->rotation()) * rotation : rotation;
}

Vec3 Transform::lossyScale() const {
  return _parent != nullptr ? Vec3::Scale(_parent->lossyScale(), _localScale) : _localScale;
}

Matrix4x4 Transform::localToWorldMatrix() const {
  const Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
  return _parent != nullptr ? _parent->localToWorldMatrix() * local : local;
}

Transform& Transform::root() {
  Transform* at = this;
  while (at->_parent != nullptr) at = at->_parent;
  return *at;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* at = this; at != nullptr; at = at->_parent) {
    if (at == &ancestor) return true;
  }
  return false;
}

void Transform::SetParent(Transform* parent, bool keepWorldPose) {
  if (parent == _parent) return;
  SceneObject& object = sceneObject();
  if (parent != nullptr && parent->IsChildOf(*this)) {
    throw std::invalid_argument("cannot parent '" + object.name() +
                                "' under itself or a descendant");
  }
  if (object._destroying || (parent != nullptr && parent->sceneObject()._destroying)) {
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
    _parent = parent;
    parent->_children.push_back(std::move(owned));
    detail::Lifecycle::SetSceneOfSubtree(object, parent->sceneObject().scene());
    if (parent->sceneObject().isMarkedForDestroy() && !object.isMarkedForDestroy()) {
      Destroy(object);  // a marked parent takes its new children with it
    }
  } else {
    scene._roots.push_back(std::move(owned));
  }

  if (keepWorldPose) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    const Vec3 parentScale = parent != nullptr ? parent->lossyScale() : Vec3::one;
    auto divide = [](float value, float by) { return by != 0.0f ? value / by : value; };
    _localScale = {divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                   divide(worldScale.z, parentScale.z)};
  }
  detail::Lifecycle::Moved(object, wasActive);
}

Transform& Transform::GetChild(std::size_t index) const {
  if (index >= _children.size()) {
    throw std::out_of_range("child " + std::to_string(index) + " of '" + name() +
                            "' does not exist");
  }
  return _children[index]->transform();
}

namespace {

template <class Owners>
std::size_t IndexIn(const Owners& owners, const SceneObject& object) {
  for (std::size_t i = 0; i < owners.size(); ++i) {
    if (owners[i].get() == &object) return i;
  }
  return owners.size();
}

}  // namespace

std::size_t Transform::GetSiblingIndex() const {
  const SceneObject& object = sceneObject();
  return _parent != nullptr ? IndexIn(_parent->_children, object)
                            : IndexIn(object.scene()._roots, object);
}

void Transform::SetSiblingIndex(std::size_t index) {
  SceneObject& object = sceneObject();
  auto& siblings = _parent != nullptr ? _parent->_children : object.scene()._roots;
  const std::size_t from = IndexIn(siblings, object);
  if (from >= siblings.size()) return;
  const std::size_t to = std::min(index, siblings.size() - 1);
  auto owned = std::move(siblings[from]);
  siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(from));
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(to), std::move(owned));
}

void Transform::SetAsLastSibling() {
  const SceneObject& object = sceneObject();
  const auto& siblings = _parent != nullptr ? _parent->_children : object.scene()._roots;
  SetSiblingIndex(siblings.size() - 1);
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    const Transform* next = nullptr;
    for (const auto& child : at->_children) {
      if (child->name() == name) {
        next = &child->transform();
        break;
      }
    }
    if (next == nullptr) return nullptr;
    at = next;
  }
  return at == this ? nullptr : const_cast<Transform*>(at);
}

}  // namespace engine
