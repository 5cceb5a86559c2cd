#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "engine/core/stable_list.h"
#include "engine/core/transform.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/will_render_object.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Zarn::Fx::Sprites {

// Before every draw of its renderer, the material instance's matrix property (the
// "_TextureTransform" of the shader by default) gets the object's world-to-local matrix.
class ZarnSpriteMaterialTextureTransform : public engine::Behaviour,
                                           public engine::IOnWillRenderObject {
  ENGINE_COMPONENT(ZarnSpriteMaterialTextureTransform,
                   "Zarn.Fx.Sprites.ZarnSpriteMaterialTextureTransform");

 public:
  static void Describe(engine::TypeBuilder<ZarnSpriteMaterialTextureTransform>& b);

  void OnWillRenderObject() override;

 private:
  void Awake();
  void OnEnable();
  void OnDisable();

  engine::Ref<engine::Renderer> _renderer;
  engine::Ref<engine::Transform> _transform;
  std::string _centerPropertyName = "_TextureTransform";
  engine::StableListTicket _willRender;
};

}  // namespace Zarn::Fx::Sprites
