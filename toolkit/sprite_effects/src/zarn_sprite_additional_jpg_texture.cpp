/*
 * Decodes picture bytes into a texture of its own and supplies it to the sprite's material at draw
 * time. Awake finds the renderer and builds the texture, and must come before OnEnable, which
 * needs that renderer to join its draw notifications. OnDisable leaves them again, while the
 * texture lives on until OnDestroy, so enabling again needs no new decoding.
 */
#include "toolkit/sprite_effects/zarn_sprite_additional_jpg_texture.h"

#include "engine/core/destroy.h"
#include "engine/core/object_store.h"
#include "engine/graphics/image_codec.h"
#include "engine/graphics/material.h"
#include "engine/reflect/type_builder.h"
#include "will_render_join.h"

namespace Zarn::Fx::Sprites {

void ZarnSpriteAdditionalJpgTexture::Describe(
    engine::TypeBuilder<ZarnSpriteAdditionalJpgTexture>& b) {
  b.name(std::string(kEngineTypeName))
      .field("_texturePropertyName", &ZarnSpriteAdditionalJpgTexture::_texturePropertyName)
      .field("_jpgTexture", &ZarnSpriteAdditionalJpgTexture::_jpgTexture);
}

void ZarnSpriteAdditionalJpgTexture::Awake() {
  _spriteRenderer = GetComponent<engine::SpriteRenderer>();
  // Created even when no bytes are set, so OnWillRenderObject has a texture to pass on. Bytes set
  // after waking have no effect, as decoding happens only here.
  engine::Texture2D& texture = engine::ObjectStore::Create<engine::Texture2D>(2, 2);
  texture.SetName(name() + " additional texture");
  _texture = &texture;
  if (const engine::TextAsset* bytes = _jpgTexture.get()) {
    engine::ImageCodec::Decode(texture, bytes->bytes());
  }
}

void ZarnSpriteAdditionalJpgTexture::OnEnable() {
  _willRender = detail::JoinWillRender(*this, _spriteRenderer.get());
}

void ZarnSpriteAdditionalJpgTexture::OnDisable() { engine::WillRenderObject::Leave(_willRender); }

void ZarnSpriteAdditionalJpgTexture::OnWillRenderObject() {
  if (engine::SpriteRenderer* renderer = _spriteRenderer.get()) {
    renderer->material().SetTexture(_texturePropertyName, _texture.get());
  }
}

void ZarnSpriteAdditionalJpgTexture::OnDestroy() {
  engine::Destroy(_texture);
  _texture = nullptr;
}

}  // namespace Zarn::Fx::Sprites
