/*
 * Places objects in a tree and converts between local and world pose. Only the local values are
 * authoritative: world position, rotation and scale are worked out through the parents on each
 * call, and the world matrix is cached until MarkWorldChanged. The tree also carries ownership,
 * since a transform's child list owns the child objects and a scene's list owns the roots.
 * SetParent therefore moves an object between owners as well as poses.
 */
#include "engine/core/transform.h"

#include <stdexcept>
#include <string>

#include "engine/core/destroy.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "lifecycle.h"

namespace engine {

// Copies just the local pose; the links to parent and children are not taken over, so the copy has
// no place in the tree yet.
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
  SetLocalPosition(_parent != nullptr ? _parent->InverseTransformPoint(position) : position);
}

Quat Transform::rotation() const {
  return _parent != nullptr ? _parent->rotation() * _localRotation : _localRotation;
}

void Transform::SetRotation(Quat rotation) {
  SetLocalRotation(_parent != nullptr ? Quat::Inverse(_parent->rotation()) * rotation : rotation);
}

Vec3 Transform::lossyScale() const {
  return _parent != nullptr ? Vec3::Scale(_parent->lossyScale(), _localScale) : _localScale;
}

const Matrix4x4& Transform::localToWorldMatrix() const {
  if (_worldDirty) {
    const Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
    // Asking the parent first refreshes every dirty ancestor on the way, so a clean matrix implies
    // clean ancestors.
    _localToWorld = _parent != nullptr ? _parent->localToWorldMatrix() * local : local;
    _worldDirty = false;
  }
  return _localToWorld;
}

void Transform::MarkWorldChanged() {
  // A dirty transform has only dirty descendants, because computing any of them would have cleaned
  // this one. The walk can stop here.
  if (_worldDirty) return;
  _worldDirty = true;
  _children.ForEach([](SceneObject& child) {
    child.transform().MarkWorldChanged();
    return true;
  });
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
  // IsChildOf counts a transform as its own child, so this also refuses parenting to itself. A
  // cycle would make the walks up the parents endless.
  if (parent != nullptr && parent->IsChildOf(*this)) {
    throw std::invalid_argument("cannot parent '" + object.name() +
                                "' under itself or a descendant");
  }
  if (object._destroying || (parent != nullptr && parent->sceneObject()._destroying)) {
    Log::Error("SetParent: '" + object.name() + "' or its new parent is being destroyed");
    return;
  }
  // World pose and activity are read while the old parent is still linked; after Detach they could
  // no longer be derived.
  const Vec3 worldPosition = position();
  const Quat worldRotation = rotation();
  const Vec3 worldScale = lossyScale();
  const bool wasActive = object.activeInHierarchy();
  Scene& scene = object.scene();

  // This pointer is the object's only owner until one of the two branches below puts it in a list.
  std::unique_ptr<SceneObject> owned = detail::Lifecycle::Detach(object);
  if (parent != nullptr) {
    _parent = parent;
    parent->_children.Add(std::move(owned));
    // The new parent may belong to another scene, so the object and everything below it follow.
    detail::Lifecycle::SetSceneOfSubtree(object, parent->sceneObject().scene());
    if (parent->sceneObject().isMarkedForDestroy() && !object.isMarkedForDestroy()) {
      Destroy(object);  // a marked parent takes its new children with it
    }
  } else {
    scene._roots.Add(std::move(owned));
  }

  if (keepWorldPose) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    const Vec3 parentScale = parent != nullptr ? parent->lossyScale() : Vec3::one;
    // World scale 6 under a parent scale of 2 gives local scale 3. On an axis where the parent
    // scale is 0, the world value is used as it is.
    auto divide = [](float value, float by) { return by != 0.0f ? value / by : value; };
    SetLocalScale({divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                   divide(worldScale.z, parentScale.z)});
  }
  MarkWorldChanged();  // a new parent, whatever the local values
  ++detail::State().structureVersion;
  // Comes last, with the activity from before the move, because new ancestors may change whether
  // the object is active.
  detail::Lifecycle::Moved(object, wasActive);
}

Transform& Transform::GetChild(std::size_t index) const {
  if (index >= _children.size()) {
    throw std::out_of_range("child " + std::to_string(index) + " of '" + name() +
                            "' does not exist");
  }
  return _children.at(index).transform();
}

ChildList& Transform::Siblings() const {
  // Roots have no parent to list them, so their order is that of the scene's roots.
  return _parent != nullptr ? _parent->_children : sceneObject().scene()._roots;
}

std::size_t Transform::GetSiblingIndex() const { return Siblings().IndexOf(sceneObject()); }

void Transform::SetSiblingIndex(std::size_t index) { Siblings().Move(sceneObject(), index); }

void Transform::SetAsLastSibling() {
  ChildList& siblings = Siblings();
  // The list holds at least this object, so the subtraction can't wrap below zero.
  siblings.Move(sceneObject(), siblings.size() - 1);
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    // "Arm/Hand" yields "Arm" and leaves "Hand". A trailing slash leaves nothing, so "Arm/" finds
    // the same as "Arm".
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    const Transform* next = nullptr;
    at->_children.ForEach([&](SceneObject& child) {
      // The first child with the name wins and there is no backtracking: if only a second "Arm"
      // has a "Hand", the path "Arm/Hand" finds nothing.
      if (child.name() == name) next = &child.transform();
      return next == nullptr;
    });
    if (next == nullptr) return nullptr;
    at = next;
  }
  // An empty path never leaves this transform and gives null.
  return at == this ? nullptr : const_cast<Transform*>(at);
}

}  // namespace engine
