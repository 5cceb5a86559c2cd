#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "toolkit/sprite_effects/scroll_range.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Zarn::Fx::Sprites {

// One scrolled renderer: its transform and its place between the start and finish markers, 0 at
// the start and 1 at the finish.
struct BackgroundScrollItem {
  engine::Ref<engine::Transform> Transform;
  float Position = 0.0f;
};

// A looping background strip along x: every renderer under the items root moves from the start
// marker towards the finish marker at WorldVelocity world units per second and wraps back to the
// start. A negative velocity holds the items at the start marker.
class BackgroundHorizontalScroll : public engine::Behaviour {
  ENGINE_COMPONENT(BackgroundHorizontalScroll, "Zarn.Fx.Sprites.BackgroundHorizontalScroll");

 public:
  static void Describe(engine::TypeBuilder<BackgroundHorizontalScroll>& b);

  // World units per second; the minigames set it every frame from their speed.
  float WorldVelocity() const { return _worldVelocity; }
  void SetWorldVelocity(float velocity) { _worldVelocity = velocity; }

  // The markers and the root are read when the component wakes (the markers every frame too).
  void SetStartPosition(engine::Transform* marker) { _startPosition = marker; }
  void SetFinishPosition(engine::Transform* marker) { _finishPosition = marker; }
  void SetItemsRoot(engine::Transform* root) { _itemsRoot = root; }

  const std::vector<BackgroundScrollItem>& items() const { return _items; }

 private:
  // One item per renderer on the root and its active descendants, placed by its world x.
  void Awake();
  void Update();
  std::string Owner() const;

  engine::Ref<engine::Transform> _startPosition;
  engine::Ref<engine::Transform> _finishPosition;
  engine::Ref<engine::Transform> _itemsRoot;
  float _worldVelocity = 1.0f;
  std::vector<BackgroundScrollItem> _items;
  detail::ScrollRange _range;
};

}  // namespace Zarn::Fx::Sprites
