#include "engine/testing/scene_builder.h"

namespace engine::testing {

SceneObject& SceneBuilder::Build(Transform* parent) const {
  SceneObject& object =
      parent != nullptr ? SceneObject::Create(name_, *parent) : SceneObject::Create(name_);
  object.SetActive(false);
  object.SetTag(tag_);
  object.SetLayer(layer_);
  object.transform().SetLocalPosition(position_);
  for (const auto& add : components_) add(object);
  for (const SceneBuilder& child : children_) child.Build(&object.transform());
  object.SetActive(active_);
  return object;
}

}  // namespace engine::testing
