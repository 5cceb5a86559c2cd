/*
 * Moves the renderers under an items root sideways between two markers and brings those that pass
 * the end back to the start. Waking turns each active renderer into an item that holds its place
 * as a fraction of the marker range; every update adds one common step to the fractions and writes
 * back only x. The range is read again on each update, so the markers may move while the scroll
 * runs.
 */
#include "toolkit/sprite_effects/background_horizontal_scroll.h"

#include <cmath>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/graphics/renderer.h"
#include "engine/reflect/type_builder.h"
#include "framework/services/core/transform_extension.h"
#include "toolkit/sprite_effects/scroll_range.h"

namespace Zarn::Fx::Sprites {

void BackgroundHorizontalScroll::Describe(engine::TypeBuilder<BackgroundHorizontalScroll>& b) {
  b.name(std::string(kEngineTypeName))
      .field("_startPosition", &BackgroundHorizontalScroll::_startPosition)
      .field("_finishPosition", &BackgroundHorizontalScroll::_finishPosition)
      .field("_itemsRoot", &BackgroundHorizontalScroll::_itemsRoot)
      .field("_worldVelocity", &BackgroundHorizontalScroll::_worldVelocity);
}

void BackgroundHorizontalScroll::Awake() {
  if (!_itemsRoot) {
    engine::Log::Error("BackgroundHorizontalScroll '" + name() + "': no items root to scroll");
    return;
  }
  const auto range = _range.Read(_startPosition, _finishPosition, &engine::Vec3::x, Owner());
  for (engine::Renderer* renderer :
       _itemsRoot->sceneObject().GetComponentsInChildren<engine::Renderer>(false)) {
    engine::Transform& transform = renderer->transform();
    // An object with two renderers is listed twice with equal places, so both entries later write
    // the same x. Without a usable range the place is 0.
    _items.push_back({&transform, range ? range->UnLerp(transform.position().x) : 0.0f});
  }
}

void BackgroundHorizontalScroll::Update() {
  const auto range = _range.Read(_startPosition, _finishPosition, &engine::Vec3::x, Owner());
  if (!range) return;
  // World units become a fraction of the range: 60 units a second over 10 units for 1/60 s is 0.1.
  // The absolute length leaves the sign of the step to the velocity alone.
  const float step = _worldVelocity * static_cast<float>(engine::Time::deltaTime()) /
                     std::fabs(range->max - range->min);
  for (BackgroundScrollItem& item : _items) {
    // The overshoot is kept, so 0.95 + 0.1 becomes 0.05, not 0. fmod keeps the sign, so backward
    // travel can leave a place below 0.
    item.Position = std::fmod(item.Position + step, 1.0f);
    if (item.Transform) Core::TransformExtension::SetX(*item.Transform, range->Lerp(item.Position));
  }
}

std::string BackgroundHorizontalScroll::Owner() const {
  return "BackgroundHorizontalScroll '" + name() + "'";
}

}  // namespace Zarn::Fx::Sprites
