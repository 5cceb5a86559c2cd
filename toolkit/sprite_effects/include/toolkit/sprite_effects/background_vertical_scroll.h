#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/component.h"
#include "engine/core/component_type.h"
#include "engine/core/event/event.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "toolkit/sprite_effects/scroll_range.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Zarn::Fx::Sprites {

class IScrollReset;

// One scrolled child: its transform, its place between the markers (0 at the start, 1 at the
// finish) and its IScrollReset component, if it has one.
struct ScrollItem {
  engine::Ref<engine::Transform> Transform;
  float Position = 0.0f;
  engine::Ref<engine::Component> scrollReset;

  // The item's IScrollReset while its component lives, else nullptr.
  IScrollReset* reset() const;
};

// A looping column of items along y: the direct children of the items root move from the start
// marker towards the finish marker at WorldVelocity x VelocityScale world units per second and,
// once past the finish, start again from the start (ItemReset says which). There is no wrap
// below the start.
class BackgroundVerticalScroll : public engine::Behaviour {
  ENGINE_COMPONENT(BackgroundVerticalScroll, "Zarn.Fx.Sprites.BackgroundVerticalScroll");

 public:
  static void Describe(engine::TypeBuilder<BackgroundVerticalScroll>& b);

  float WorldVelocity() const { return _worldVelocity; }
  void SetWorldVelocity(float velocity) { _worldVelocity = velocity; }
  // 0 halts the scroll, 1 runs it; tweens pass through the values between.
  float VelocityScale() const { return _velocityScale; }
  void SetVelocityScale(float scale) { _velocityScale = scale; }
  bool initOnAwake() const { return _initOnAwake; }
  void SetInitOnAwake(bool init) { _initOnAwake = init; }

  void SetStartPosition(engine::Transform* marker) { _startPosition = marker; }
  void SetFinishPosition(engine::Transform* marker) { _finishPosition = marker; }
  void SetItemsRoot(engine::Transform* root) { _itemsRoot = root; }

  // Lists every direct child of the items root, active or not, in order: tells its IScrollReset
  // ScrollInit and raises ItemInit. The list is not cleared first, so each call lists every
  // child again, and a child listed twice moves twice as fast; the content is tuned to that.
  void Initialize();

  engine::Event<engine::Transform&> ItemInit;
  engine::Event<engine::Transform&> ItemReset;

  const std::vector<ScrollItem>& items() const { return _items; }

 private:
  void Awake();
  void Update();
  std::string Owner() const;

  engine::Ref<engine::Transform> _startPosition;
  engine::Ref<engine::Transform> _finishPosition;
  engine::Ref<engine::Transform> _itemsRoot;
  float _worldVelocity = 1.0f;
  float _velocityScale = 1.0f;
  bool _initOnAwake = true;
  std::vector<ScrollItem> _items;
  detail::ScrollRange _range;
};

}  // namespace Zarn::Fx::Sprites
