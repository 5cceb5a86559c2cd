/*
 * Scrolls the direct children of an items root along y between two markers and announces each
 * wrap. Initialize, run on waking or by a caller, lists the children with their places as
 * fractions of the range. Update advances the fractions; one that passes 1 wraps, and the child's
 * own IScrollReset hears of it before the ItemReset handlers do. Only then is the child moved.
 */
#include "toolkit/sprite_effects/background_vertical_scroll.h"

#include <cmath>
#include <cstddef>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/reflect/type_builder.h"
#include "framework/services/core/transform_extension.h"
#include "toolkit/sprite_effects/scroll_reset.h"

namespace Zarn::Fx::Sprites {

IScrollReset* ScrollItem::reset() const { return dynamic_cast<IScrollReset*>(scrollReset.get()); }

void BackgroundVerticalScroll::Describe(engine::TypeBuilder<BackgroundVerticalScroll>& b) {
  b.name(std::string(kEngineTypeName))
      .field("_startPosition", &BackgroundVerticalScroll::_startPosition)
      .field("_finishPosition", &BackgroundVerticalScroll::_finishPosition)
      .field("_itemsRoot", &BackgroundVerticalScroll::_itemsRoot)
      .field("_worldVelocity", &BackgroundVerticalScroll::_worldVelocity)
      .field("_velocityScale", &BackgroundVerticalScroll::_velocityScale)
      .field("_initOnAwake", &BackgroundVerticalScroll::_initOnAwake);
}

void BackgroundVerticalScroll::Awake() {
  if (_initOnAwake) Initialize();
}

// Appends to the list without clearing it: a second call lists each child again, and the child is
// then reset once per entry at every wrap.
void BackgroundVerticalScroll::Initialize() {
  if (!_itemsRoot) {
    engine::Log::Error(Owner() + ": no items root to scroll");
    return;
  }
  const auto range = _range.Read(_startPosition, _finishPosition, &engine::Vec3::y, Owner());
  engine::Transform& root = *_itemsRoot;
  for (std::size_t i = 0; i < root.childCount(); ++i) {
    engine::Transform& child = root.GetChild(i);
    ScrollItem item;
    item.Transform = &child;
    item.Position = range ? range->UnLerp(child.position().y) : 0.0f;
    if (IScrollReset* reset = child.sceneObject().GetComponent<IScrollReset>()) {
      // Kept as a component; ScrollItem::reset() casts it back to the interface when the item
      // wraps.
      item.scrollReset = dynamic_cast<engine::Component*>(reset);
      reset->ScrollInit();
    }
    _items.push_back(item);
    ItemInit.Invoke(child);
  }
}

void BackgroundVerticalScroll::Update() {
  const auto range = _range.Read(_startPosition, _finishPosition, &engine::Vec3::y, Owner());
  if (!range) return;
  const float step = _worldVelocity * _velocityScale *
                     static_cast<float>(engine::Time::deltaTime()) /
                     std::fabs(range->max - range->min);
  // By index: a handler of ItemReset may list more items.
  for (std::size_t i = 0; i < _items.size(); ++i) {
    _items[i].Position += step;
    // A place of exactly 1 is not yet past the end. fmod would turn it into 0, so an item resting
    // on the finish marker would jump to the start even at velocity 0.
    if (_items[i].Position > 1.0f) {
      _items[i].Position = std::fmod(_items[i].Position, 1.0f);
      // A copy, because handlers that list more items can grow _items while this item is still in
      // use.
      const ScrollItem item = _items[i];
      if (IScrollReset* reset = item.reset()) reset->ScrollReset();
      if (item.Transform) ItemReset.Invoke(*item.Transform);
    }
    // Looked up again after the handlers for the same reason. The move comes last, so a height set
    // by a handler is overwritten here.
    const ScrollItem& item = _items[i];
    if (item.Transform) Core::TransformExtension::SetY(*item.Transform, range->Lerp(item.Position));
  }
}

std::string BackgroundVerticalScroll::Owner() const {
  return "BackgroundVerticalScroll '" + name() + "'";
}

}  // namespace Zarn::Fx::Sprites
