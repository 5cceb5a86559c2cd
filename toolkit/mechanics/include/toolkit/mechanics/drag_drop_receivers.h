#pragma once

// Drop targets of a draggable: the receivers it touches, the nearest of them followed during the
// drag, and at the end an apply, a refusal or a cancel.

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/event/delegate.h"
#include "engine/core/event/event.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/physics2d/contact_messages.h"
#include "toolkit/mechanics/drag_drop.h"

namespace Zarn::Game::Mechanics {

// Marks a drop target; its object carries the collider the draggable touches.
class DragDropReceiver : public engine::Behaviour {
  ENGINE_COMPONENT(DragDropReceiver, "Zarn.Game.Mechanics.DragDropReceiver");

 public:
  static void Describe(engine::TypeBuilder<DragDropReceiver>& b);
};

struct DragDropReceiverEventArgs {
  DragDrop* dragDrop = nullptr;
  DragDropReceiver* receiver = nullptr;  // none for a cancelled drag
};

using DragDropReceiversEvent = engine::Event<DragDropReceiverEventArgs>;

// The checks a drop must pass, combined: all run in the order they were added and the answer of
// the last one decides.
class DragDropReceiverChecks {
 public:
  using Check = engine::Delegate<bool(DragDropReceiverEventArgs)>;

  DragDropReceiverChecks& operator+=(Check check);
  // Removes the latest equal check.
  DragDropReceiverChecks& operator-=(const Check& check);
  bool empty() const { return _checks.empty(); }
  bool operator()(DragDropReceiverEventArgs args) const;

 private:
  std::vector<Check> _checks;
};

// Picks the receiver a drop goes to.
class IDragDropReceiversFilter {
 public:
  virtual ~IDragDropReceiversFilter() = default;
  virtual DragDropReceiver* Filter(
      std::span<const engine::Ref<DragDropReceiver>> receivers) const = 0;
};

// The receiver nearest to the draggable in x and y (z ignored); among equally near ones the
// first in contact order. None for an empty set.
class DragDropReceiversFilterNearest final : public IDragDropReceiversFilter {
 public:
  explicit DragDropReceiversFilterNearest(engine::Transform& dragDropTransform)
      : _dragDropTransform(&dragDropTransform) {}
  DragDropReceiver* Filter(std::span<const engine::Ref<DragDropReceiver>> receivers) const override;

 private:
  engine::Ref<engine::Transform> _dragDropTransform;
};

// Base of the receiver trackers; a subclass feeds the contacts.
class DragDropReceivers : public engine::Behaviour {
  ENGINE_COMPONENT(DragDropReceivers, "Zarn.Game.Mechanics.DragDropReceivers");

 public:
  static void Describe(engine::TypeBuilder<DragDropReceivers>& b);

  void ReportReceiverEnterContact(DragDropReceiver& receiver);
  void ReportReceiverExitContact(DragDropReceiver& receiver);
  // The checks' answer; true when there are none.
  bool CheckReceiver(DragDropReceiverEventArgs args) const;

  // Relays: raise the matching event with the incoming arguments.
  void OnApplyReceiver(DragDropReceiverEventArgs args) { applyReceiver.Invoke(args); }
  void OnCancelReceiver(DragDropReceiverEventArgs args) { cancelReceiver.Invoke(args); }
  void OnCancelDrag(DragDropReceiverEventArgs args) { cancelDrag.Invoke(args); }

  // The nearest receiver of the drag so far; null when none.
  DragDropReceiver* receiver() const { return _receiver.get(); }
  std::size_t contactCount() const { return _receivers.size(); }
  DragDrop* dragDrop() const { return _dragDrop.get(); }

  DragDropReceiversEvent enterReceiver;
  DragDropReceiversEvent exitReceiver;
  DragDropReceiversEvent applyReceiver;
  DragDropReceiversEvent cancelReceiver;
  DragDropReceiversEvent cancelDrag;
  DragDropReceiverChecks checkReceiverCallback;

 protected:
  DragDropReceivers() = default;
  DragDropReceivers(const DragDropReceivers& other) : engine::Behaviour(other) {}

  void Awake();

 private:
  void OnBeginDrag(DragDropEventArgs args);
  void OnDrag(DragDropEventArgs args);
  void OnEndDrag(DragDropEventArgs args);
  DragDropReceiver* Nearest();
  void UpdateReceiver();

  bool _isDrag = false;
  engine::Ref<DragDrop> _dragDrop;
  std::vector<engine::Ref<DragDropReceiver>> _receivers;  // in contact order, each once
  engine::Ref<DragDropReceiver> _receiver;
  std::unique_ptr<IDragDropReceiversFilter> _dropReceiversFilter;
};

// Feeds the contacts from 2D trigger contacts of its object's colliders.
class DragDropColliderReceivers2d final : public DragDropReceivers,
                                          public engine::IOnTrigger2DEnter,
                                          public engine::IOnTrigger2DExit {
  ENGINE_COMPONENT(DragDropColliderReceivers2d, "Zarn.Game.Mechanics.DragDropColliderReceivers2d");

 public:
  static void Describe(engine::TypeBuilder<DragDropColliderReceivers2d>& b);

  void OnTrigger2DEnter(engine::Collider2D& other) override;
  void OnTrigger2DExit(engine::Collider2D& other) override;
};

// Accepts drops on one receiver only.
class DragDropCorrectReceiver : public engine::Behaviour {
  ENGINE_COMPONENT(DragDropCorrectReceiver, "Zarn.Game.Mechanics.DragDropCorrectReceiver");

 public:
  static void Describe(engine::TypeBuilder<DragDropCorrectReceiver>& b);

  bool CheckReceiverCallback(DragDropReceiverEventArgs args) const;

  engine::Ref<DragDropReceivers> _receivers;
  engine::Ref<DragDropReceiver> _correctReceiver;

 private:
  void Awake();
  void OnDestroy();

  DragDropReceiverChecks::Check _check;  // as added, to take it out again
};

}  // namespace Zarn::Game::Mechanics
