/*
 * Creates objects, attaches components to them and walks their subtrees. An object is owned by
 * exactly one list, the roots of its scene or the children of its parent's transform, and it owns
 * its components in turn. Changes with wider effects, such as activation and newly attached
 * components, are handed to Lifecycle once the links are in place.
 */
#include "engine/core/scene_object.h"

#include <stdexcept>
#include <string>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "lifecycle.h"

namespace engine {

SceneObject::SceneObject(std::string name, Scene& scene) : Object(std::move(name)), _scene(&scene) {
  auto transform = std::make_unique<Transform>();
  transform->_owner = this;
  transform->_type = &ComponentType::Of<Transform>();
  transform->_awoken = true;  // it has no callbacks; it only has to count as existing
  transform->_started = true;
  _transform = transform.get();
  // The transform is the first component, at index 0, so later ones are numbered from 1.
  _components.push_back(std::move(transform));
}

SceneObject::~SceneObject() = default;

SceneObject& SceneObject::Create(std::string name) {
  return Create(std::move(name), World::activeScene());
}

SceneObject& SceneObject::Create(std::string name, Scene& scene) {
  if (!scene.isLoaded())
    throw std::logic_error("cannot create '" + name + "' in an unloaded scene");
  auto object = std::unique_ptr<SceneObject>(new SceneObject(std::move(name), scene));
  SceneObject& made = *object;
  scene._roots.Add(std::move(object));
  return made;
}

SceneObject& SceneObject::Create(std::string name, Transform& parent) {
  auto object =
      std::unique_ptr<SceneObject>(new SceneObject(std::move(name), parent.sceneObject().scene()));
  SceneObject& made = *object;
  // Both directions are linked before Lifecycle hears of the object, so it sees the object in its
  // place.
  made._transform->_parent = &parent;
  parent._children.Add(std::move(object));
  detail::Lifecycle::ObjectCreated(made);
  return made;
}

void SceneObject::SetActive(bool active) { detail::Lifecycle::SetActive(*this, active); }

void SceneObject::SetLayer(int layer) {
  // Layers run from 0 to 31; a refused value leaves the old layer.
  if (layer < 0 || layer > 31) {
    throw std::out_of_range("layer " + std::to_string(layer) + " is outside 0..31");
  }
  _layer = layer;
}

const SceneObject* SceneObject::ParentObject() const {
  const Transform* parent = _transform->parent();
  return parent != nullptr ? &parent->sceneObject() : nullptr;
}

Component& SceneObject::Attach(std::unique_ptr<Component> component, const ComponentType& type) {
  Component& added = *component;
  added._owner = this;
  added._type = &type;
  // Taken before the push, so it is the position the component is about to get.
  added._indexInObject = static_cast<std::uint32_t>(_components.size());
  _components.push_back(std::move(component));
  ++detail::State().structureVersion;
  detail::Lifecycle::Attached(added);
  return added;
}

bool SceneObject::Visit(SceneObject& object, bool includeInactive,
                        FunctionRef<bool(SceneObject&)> visit) {
  // An inactive object is skipped along with its subtree, but returning true lets the walk go on
  // to its siblings.
  if (!includeInactive && !object.activeInHierarchy()) return true;
  // False from the visitor ends the entire walk, not just this branch.
  if (!visit(object)) return false;
  return object.transform()._children.ForEach(
      [&](SceneObject& child) { return Visit(child, includeInactive, visit); });
}

void SceneObject::VisitSubtree(bool includeInactive, FunctionRef<bool(SceneObject&)> visit) const {
  Visit(const_cast<SceneObject&>(*this), includeInactive, visit);
}

}  // namespace engine
