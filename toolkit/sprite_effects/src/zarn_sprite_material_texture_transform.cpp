/*
 * Gives a renderer's material the matrix that takes world positions into the object's own space,
 * refreshed before each draw. It listens for draws only while enabled, through the renderer that
 * Awake has looked up, and that renderer may be of any kind.
 */
#include "toolkit/sprite_effects/zarn_sprite_material_texture_transform.h"

#include "engine/graphics/material.h"
#include "engine/math/matrix4x4.h"
#include "engine/reflect/type_builder.h"
#include "will_render_join.h"

namespace Zarn::Fx::Sprites {

void ZarnSpriteMaterialTextureTransform::Describe(
    engine::TypeBuilder<ZarnSpriteMaterialTextureTransform>& b) {
  b.name(std::string(kEngineTypeName))
      .field("_centerPropertyName", &ZarnSpriteMaterialTextureTransform::_centerPropertyName);
}

void ZarnSpriteMaterialTextureTransform::Awake() {
  _transform = &transform();
  _renderer = GetComponent<engine::Renderer>();
}

void ZarnSpriteMaterialTextureTransform::OnEnable() {
  _willRender = detail::JoinWillRender(*this, _renderer.get());
}

void ZarnSpriteMaterialTextureTransform::OnDisable() {
  engine::WillRenderObject::Leave(_willRender);
}

void ZarnSpriteMaterialTextureTransform::OnWillRenderObject() {
  engine::Renderer* renderer = _renderer.get();
  if (renderer == nullptr || !_transform) return;
  // An unrotated, unscaled root object at x = 3 yields a matrix that maps world x = 5 to local x =
  // 2. Despite its name, _centerPropertyName names the matrix property.
  renderer->material().SetMatrix(_centerPropertyName, _transform->worldToLocalMatrix());
}

}  // namespace Zarn::Fx::Sprites
