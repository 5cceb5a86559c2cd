/*
 * Draws a sprite's mesh in white with the mask material, passing the alpha cutoff as a property of
 * the draw. Both bounds and Draw look the sprite up afresh, so a missing one gives a box of size
 * zero at the object's position and draws nothing.
 */
#include "engine/graphics/sprite_mask.h"

#include "engine/core/transform.h"
#include "engine/graphics/draw_sink.h"
#include "engine/math/matrix4x4.h"
#include "graphics_state.h"
#include "render_bounds.h"

namespace engine {

void SpriteMask::Describe(TypeBuilder<SpriteMask>& b) {
  b.name("Engine.SpriteMask");
  DescribeSorting(b);
  b.field("sprite", &SpriteMask::_sprite).field("alphaCutoff", &SpriteMask::_alphaCutoff);
}

Bounds SpriteMask::bounds() const {
  const Sprite* shape = _sprite.get();
  if (shape == nullptr) return Bounds(transform().position(), Vec3::zero);
  return detail::TransformBounds(transform().localToWorldMatrix(), shape->bounds());
}

const Material& SpriteMask::defaultMaterial() const { return *detail::Graphics().maskMaterial; }

void SpriteMask::Draw(DrawSink& sink) const {
  const Sprite* shape = _sprite.get();
  if (shape == nullptr || shape->texture() == nullptr) return;
  MaterialPropertyBlock cutoff;
  // Sent with the draw because the default material is shared, and masks may have different
  // cutoffs.
  cutoff.SetFloat("_Cutoff", _alphaCutoff);
  sink.Begin(DrawMaterial(0), shape->texture(), nullptr, &cutoff);
  const Matrix4x4& toWorld = transform().localToWorldMatrix();
  const std::vector<Vec2>& vertices = shape->vertices();
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    // The triangles below refer to vertices by position, so these go in mesh order.
    sink.AddVertex(toWorld.MultiplyPoint3x4({vertices[i].x, vertices[i].y, 0.0f}), shape->uv()[i],
                   Color::white);
  }
  const std::vector<std::uint16_t>& triangles = shape->triangles();
  for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
    sink.AddTriangle(triangles[i], triangles[i + 1], triangles[i + 2]);
  }
}

}  // namespace engine
