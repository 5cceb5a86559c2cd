/*
 * Passes the object's world position to its sprite's material just before each draw. Awake looks
 * up the transform and renderer once, and OnEnable then uses the renderer to join its draw
 * notifications until OnDisable leaves them.
 */
#include "toolkit/sprite_effects/zarn_sprite_material_center.h"

#include "engine/graphics/material.h"
#include "engine/math/vec4.h"
#include "engine/reflect/type_builder.h"
#include "will_render_join.h"

namespace Zarn::Fx::Sprites {
void ZarnSpriteMaterialCenter::Describe(engine::TypeBuilder<ZarnSpriteMaterialCenter>& b) {
  b.name(std::string(kEngineTypeName))
      .field("_centerPropertyName", &ZarnSpriteMaterialCenter::_centerPropertyName);
}

void ZarnSpriteMaterialCenter::Awake() {
  _transform = &transform();
  _spriteRenderer = GetComponent<engine::SpriteRenderer>();
}

void ZarnSpriteMaterialCenter::OnEnable() {
  // With no sprite renderer on the object the ticket is empty, and no draw calls arrive.
  _willRender = detail::JoinWillRender(*this, _spriteRenderer.get());
}

void ZarnSpriteMaterialCenter::OnDisable() { engine::WillRenderObject::Leave(_willRender); }

void ZarnSpriteMaterialCenter::OnWillRenderObject() {
  engine::SpriteRenderer* renderer = _spriteRenderer.get();
  if (renderer == nullptr || !_transform) return;
  // Read at draw time, so movement made during the frame's updates is already included.
  const engine::Vec3 center = _transform->position();
  renderer->material().SetVector(_centerPropertyName,
                                 engine::Vec4(center.x, center.y, center.z, 0));
}
}  // namespace Zarn::Fx::Sprites
