#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "engine/graphics/material.h"
#include "engine/reflect/fwd.h"
#include "engine/ui/image.h"

namespace Zarn::Core {

// The UI image of its object shows `_replace` while this component is enabled and the material
// it had when loaded otherwise.
class ImageMaterialReplaceTrigger : public engine::Behaviour {
  ENGINE_COMPONENT(ImageMaterialReplaceTrigger, "Zarn.Core.ImageMaterialReplaceTrigger");

 public:
  static void Describe(engine::TypeBuilder<ImageMaterialReplaceTrigger>& b);

  engine::Ref<engine::Material> _replace;

 private:
  void Awake();
  void OnEnable();
  void OnDisable();

  engine::Ref<engine::Image> _image;
  engine::Ref<engine::Material> _origin;
};

}  // namespace Zarn::Core
