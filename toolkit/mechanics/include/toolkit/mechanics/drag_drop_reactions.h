#pragma once

// Components put beside a DragDrop and its receivers to give the drag its look and its outcome:
// a smoothed position provider, scale feedback, a drawing order while dragged, and moves to the
// receiver or back home after the drop. Each subscribes to its own object's events when it wakes.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/graphics/sorting_group.h"
#include "toolkit/mechanics/drag_drop.h"
#include "toolkit/mechanics/drag_drop_position.h"
#include "toolkit/mechanics/drag_drop_receivers.h"
#include "toolkit/movers/lerp_client_adapters.h"
#include "toolkit/movers/lerp_config.h"
#include "toolkit/movers/lerp_entry.h"
#include "toolkit/movers/lerp_joint.h"

namespace Zarn::Game::Mechanics {

using Movers::Core::LerpMove::LerpConfig;
using Movers::Core::LerpMove::LerpJoint;

// A position provider the object follows smoothly: the drag moves the target, the object glides
// after it, stepped by this component each frame (not by a mover service).
class DragDropLerpPosition : public DragDropPosition {
  ENGINE_COMPONENT(DragDropLerpPosition, "Zarn.Game.Mechanics.DragDropLerpPosition");

 public:
  static void Describe(engine::TypeBuilder<DragDropLerpPosition>& b);

  DragDropLerpPosition() = default;
  DragDropLerpPosition(const DragDropLerpPosition& other);

  // The target.
  engine::Vec3 position() const override;
  void SetPosition(engine::Vec3 position) override;

  // Read by every step, so a change applies from the next frame.
  LerpConfig _lerpConfig;

 private:
  void Awake();
  void OnEnable();
  void Update();

  std::shared_ptr<Movers::Core::LerpMove::Internal::LerpEntry<engine::Vec3>> _entry;
  std::optional<LerpJoint<engine::Vec3>> _joint;
};

// Switches the smoothed providers of its object and its active descendants with itself.
class DragDropLerpGroup : public engine::Behaviour {
  ENGINE_COMPONENT(DragDropLerpGroup, "Zarn.Game.Mechanics.DragDropLerpGroup");

 public:
  static void Describe(engine::TypeBuilder<DragDropLerpGroup>& b);

 private:
  void OnEnable();
  void OnDisable();
  void Collect();

  std::vector<engine::Ref<DragDropLerpPosition>> _childs;
};

// Grows the object while it is dragged, smoothed by the scene's mover service.
class DragDropLerpScale : public engine::Behaviour {
  ENGINE_COMPONENT(DragDropLerpScale, "Zarn.Game.Mechanics.DragDropLerpScale");

 public:
  static void Describe(engine::TypeBuilder<DragDropLerpScale>& b);

  DragDropLerpScale() = default;
  DragDropLerpScale(const DragDropLerpScale& other);

  // Empty when no mover service was found.
  const std::optional<LerpJoint<engine::Vec3>>& joint() const { return _joint; }

  std::string _lerpServiceTag = "LerpService";
  float _defaultScale = 1.0f;
  float _dragScale = 1.1f;
  float k = 20.0f;
  float eps = 0.001f;

 private:
  void Awake();
  void OnBeginDrag(DragDropEventArgs args);
  void OnEndDrag(DragDropEventArgs args);

  std::optional<LerpJoint<engine::Vec3>> _joint;
};

// Draws the dragged object at dragOrder, and at defaultOrder otherwise.
class DragDropOrder : public engine::Behaviour {
  ENGINE_COMPONENT(DragDropOrder, "Zarn.Game.Mechanics.DragDropOrder");

 public:
  static void Describe(engine::TypeBuilder<DragDropOrder>& b);

  std::int32_t defaultOrder = 0;
  std::int32_t dragOrder = 0;

 private:
  void Awake();
  void OnBeginDrag(DragDropEventArgs args);
  void OnEndDrag(DragDropEventArgs args);

  engine::Ref<engine::SortingGroup> _group;
};

// Tweens the local scale on drag and on release (the end tween may start while the begin tween
// still runs).
class DragDropTweens : public engine::Behaviour {
  ENGINE_COMPONENT(DragDropTweens, "Zarn.Game.Mechanics.DragDropTweens");

 public:
  static void Describe(engine::TypeBuilder<DragDropTweens>& b);

  float _defaultScale = 1.0f;
  float _dragScale = 1.1f;
  float _duration = 0.3f;

 private:
  void Awake();
  void OnBeginDrag(DragDropEventArgs args);
  void OnEndDrag(DragDropEventArgs args);
};

// On an applied drop: moves to the receiver and, when asked, takes no further drags.
class DragDropPositionOnApplyReceiver : public engine::Behaviour {
  ENGINE_COMPONENT(DragDropPositionOnApplyReceiver,
                   "Zarn.Game.Mechanics.DragDropPositionOnApplyReceiver");

 public:
  static void Describe(engine::TypeBuilder<DragDropPositionOnApplyReceiver>& b);

  bool _disableDragDrop = false;

 private:
  void Awake();
  void OnApplyReceiver(DragDropReceiverEventArgs args);

  engine::Ref<DragDrop> _dragDrop;
};

// On a drop outside every receiver: back to the target's world position.
class DragDropPositionOnCancel : public engine::Behaviour {
  ENGINE_COMPONENT(DragDropPositionOnCancel, "Zarn.Game.Mechanics.DragDropPositionOnCancel");

 public:
  static void Describe(engine::TypeBuilder<DragDropPositionOnCancel>& b);

  engine::Transform* target() const { return _target.get(); }
  void SetTarget(engine::Transform* target) { _target = target; }

  engine::Ref<engine::Transform> _target;

 private:
  void Awake();
  void OnCancelDrag(DragDropReceiverEventArgs args);

  engine::Ref<DragDrop> _dragDrop;
};

// On a drop a check refused: back to the target's world position.
class DragDropPositionOnCancelReceiver : public engine::Behaviour {
  ENGINE_COMPONENT(DragDropPositionOnCancelReceiver,
                   "Zarn.Game.Mechanics.DragDropPositionOnCancelReceiver");

 public:
  static void Describe(engine::TypeBuilder<DragDropPositionOnCancelReceiver>& b);

  engine::Transform* target() const { return _target.get(); }
  void SetTarget(engine::Transform* target) { _target = target; }

  engine::Ref<engine::Transform> _target;

 private:
  void Awake();
  void OnCancelReceiver(DragDropReceiverEventArgs args);

  engine::Ref<DragDrop> _dragDrop;
};

}  // namespace Zarn::Game::Mechanics
