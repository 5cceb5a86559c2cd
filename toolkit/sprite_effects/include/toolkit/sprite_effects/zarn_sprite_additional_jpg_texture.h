#pragma once

#include <string>

#include "engine/assets/text_asset.h"
#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "engine/core/stable_list.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/graphics/texture2d.h"
#include "engine/graphics/will_render_object.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Zarn::Fx::Sprites {

// A second texture for its sprite's shader, kept as encoded picture bytes (a JPG, usually): when
// woken the bytes are decoded into a texture the component owns, which goes to the material
// instance's texture property before every draw and is destroyed with the component. Bytes that
// do not decode leave a 2 x 2 transparent texture (the codec logs why).
class ZarnSpriteAdditionalJpgTexture : public engine::Behaviour,
                                       public engine::IOnWillRenderObject {
  ENGINE_COMPONENT(ZarnSpriteAdditionalJpgTexture,
                   "Zarn.Fx.Sprites.ZarnSpriteAdditionalJpgTexture");

 public:
  static void Describe(engine::TypeBuilder<ZarnSpriteAdditionalJpgTexture>& b);

  void SetJpgTexture(engine::TextAsset* bytes) { _jpgTexture = bytes; }
  // The decoded texture, once woken.
  engine::Texture2D* texture() const { return _texture.get(); }

  void OnWillRenderObject() override;

 private:
  void Awake();
  void OnEnable();
  void OnDisable();
  void OnDestroy();

  engine::Ref<engine::SpriteRenderer> _spriteRenderer;
  std::string _texturePropertyName = "_Texture";
  engine::Ref<engine::TextAsset> _jpgTexture;
  engine::Ref<engine::Texture2D> _texture;
  engine::StableListTicket _willRender;
};

}  // namespace Zarn::Fx::Sprites
