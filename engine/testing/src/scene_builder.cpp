/*
 * Creates a scene object and its children, depth first, from the builder's settings.
 */
#include "engine/testing/scene_builder.h"

namespace engine::testing {

SceneObject& SceneBuilder::Build(Transform* parent) const {
  SceneObject& object =
      parent != nullptr ? SceneObject::Create(_name, *parent) : SceneObject::Create(_name);
  // Held inactive until components and children are in place, so activation meets the finished
  // subtree.
  object.SetActive(false);
  object.SetTag(_tag);
  object.SetLayer(_layer);
  object.transform().SetLocalPosition(_position);
  for (const auto& add : _components) add(object);
  for (const SceneBuilder& child : _children) child.Build(&object.transform());
  object.SetActive(_active);
  return object;
}

}  // namespace engine::testing
