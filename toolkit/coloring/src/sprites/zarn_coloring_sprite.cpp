/*
 * Lets a player fill a picture by clicking its areas. Awake shows the indexed sprite with a
 * palette whose colours past the first are transparent, and a click finds the area under the
 * pointer and makes its colour opaque. Preview shows the picture fully coloured without that
 * palette, and ClearPreview takes it away again.
 */
#include "toolkit/coloring/sprites/zarn_coloring_sprite.h"

#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/material.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/log/log.h"
#include "engine/math/plane.h"
#include "engine/math/ray.h"

namespace Zarn::Fx::Sprites::Coloring {
namespace {

constexpr const char* kPaletteProperty = "_Palette";

}  // namespace

// The renderer is checked first, so without one no sprite is made. Each call that gets past it
// creates a new indexed sprite, which the coloring records for later destruction.
void ZarnColoringSprite::Show(engine::Texture2D& paletteTexture) {
  auto* renderer = GetComponent<engine::SpriteRenderer>();
  if (renderer == nullptr) {
    engine::Log::Error("ZarnColoringSprite on '" + sceneObject().name() +
                       "' has no sprite renderer");
    return;
  }
  renderer->SetSprite(&_coloring->CreateCreateIndexedSprite());
  // The engine's default material is every renderer's: the palette goes only on the content's.
  if (engine::Material* material = renderer->sharedMaterial()) {
    material->SetTexture(kPaletteProperty, &paletteTexture);
  } else {
    engine::Log::Error("ZarnColoringSprite on '" + sceneObject().name() +
                       "': the renderer has no material of its own for the palette");
  }
}

void ZarnColoringSprite::Awake() {
  if (!_coloring) {
    engine::Log::Error("ZarnColoringSprite on '" + sceneObject().name() + "' has no coloring");
    return;
  }
  _palette.emplace(_coloring->CreatePalette());
  // Clear comes before Show so that the picture first appears unfilled. The texture object stays
  // the same afterwards, so a later SetAlpha is seen without setting the material again.
  _palette->Clear();
  Show(*_palette->texture());
}

void ZarnColoringSprite::OnPointerClick(const engine::PointerEvent& event) {
  engine::Camera* camera = engine::Camera::main();
  // Without a palette, which Awake creates, a click has nothing to reveal.
  if (camera == nullptr || !_coloring || !_palette) return;
  const engine::Ray ray = camera->ScreenPointToRay({event.position.x, event.position.y, 0.0f});
  // A ray along the plane meets it nowhere: its origin stands in (the distance stays 0).
  float distance = 0.0f;
  engine::Plane(engine::Vec3::forward, 0.0f).Raycast(ray, distance);
  const engine::Vec3 world = ray.GetPoint(distance);
  // The inverse transform takes the object's position, rotation and scale out, because GetArea
  // expects sprite units.
  const engine::Vec3 local = transform().InverseTransformPoint({world.x, world.y, 0.0f});
  if (const ZarnColoringArea* area = _coloring->GetArea({local.x, local.y})) {
    _palette->SetAlpha(area->id(), 255);
  }
}

void ZarnColoringSprite::OnDestroy() {
  // Destroys everything the coloring has recorded, not only what this component asked for.
  if (ZarnColoring* coloring = _coloring.get()) coloring->DestroyCreatedAssets();
}

void ZarnColoringSprite::Preview() {
  if (!_coloring) return;
  Show(_coloring->CreatePaletteTexture());
}

void ZarnColoringSprite::ClearPreview() {
  // The renderer lets go of the sprite first, since the next call destroys it at once.
  if (auto* renderer = GetComponent<engine::SpriteRenderer>()) renderer->SetSprite(nullptr);
  if (ZarnColoring* coloring = _coloring.get()) coloring->DestroyCreatedAssetsImmediate();
}

}  // namespace Zarn::Fx::Sprites::Coloring
