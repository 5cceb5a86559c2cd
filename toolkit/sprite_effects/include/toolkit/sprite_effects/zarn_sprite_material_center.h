#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "engine/core/stable_list.h"
#include "engine/core/transform.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/graphics/will_render_object.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Zarn::Fx::Sprites {

// Before every draw of its sprite, the material instance's vector property (the "_Center" of the
// shader by default) gets the object's world position, with w = 0.
class ZarnSpriteMaterialCenter : public engine::Behaviour, public engine::IOnWillRenderObject {
  ENGINE_COMPONENT(ZarnSpriteMaterialCenter, "Zarn.Fx.Sprites.ZarnSpriteMaterialCenter");

 public:
  static void Describe(engine::TypeBuilder<ZarnSpriteMaterialCenter>& b);

  void OnWillRenderObject() override;

 private:
  void Awake();
  void OnEnable();
  void OnDisable();

  engine::Ref<engine::SpriteRenderer> _spriteRenderer;
  engine::Ref<engine::Transform> _transform;
  std::string _centerPropertyName = "_Center";
  engine::StableListTicket _willRender;
};
}  // namespace Zarn::Fx::Sprites
