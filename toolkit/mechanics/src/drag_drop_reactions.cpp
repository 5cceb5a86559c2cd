/*
 * Gives a drag its visible effects and settles where the object lands. The scale and order
 * reactions subscribe in Awake to the begin and end events of the DragDrop on their object, adding
 * one if absent; the moves after a drop listen to DragDropReceivers, which must already be there.
 * Those moves go through DragDrop::SetPosition and so through its position provider: with a
 * DragDropLerpPosition assigned, they set a target and the object glides there instead of jumping.
 */
#include "toolkit/mechanics/drag_drop_reactions.h"

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"
#include "engine/tween/transform_tweens.h"
#include "framework/services/core/scene_object_lookup.h"
#include "toolkit/movers/lerp_mover_service.h"

namespace Zarn::Game::Mechanics {

using engine::Ref;
using engine::Vec3;
using Movers::Core::LerpClientScaleTransform;
using Movers::Core::LerpClientTransform;
using Movers::Core::LerpMove::Internal::LerpEntry;

namespace {

// The receivers beside a reaction; logs when the object has none.
DragDropReceivers* ReceiversOf(const engine::Component& reaction) {
  // Looked up but not added, unlike DragDrop: the contacts come from a subclass, so the object's
  // setup has to choose which one. Callers must handle null.
  DragDropReceivers* receivers = reaction.sceneObject().GetComponent<DragDropReceivers>();
  if (receivers == nullptr) {
    engine::Log::Error(std::string(reaction.name()) + " on '" + reaction.sceneObject().name() +
                       "' needs a DragDropReceivers on its object; it does nothing");
  }
  return receivers;
}

}  // namespace

// --- DragDropLerpPosition

void DragDropLerpPosition::Describe(engine::TypeBuilder<DragDropLerpPosition>& b) {
  b.name(std::string(kEngineTypeName))
      .base<DragDropPosition>()
      .field("_lerpConfig", &DragDropLerpPosition::_lerpConfig);
}

DragDropLerpPosition::DragDropLerpPosition(const DragDropLerpPosition& other)
    : DragDropPosition(other), _lerpConfig(other._lerpConfig) {}

void DragDropLerpPosition::Awake() {
  auto client = std::make_shared<LerpClientTransform>(transform());
  _entry =
      std::make_shared<LerpEntry<Vec3>>(std::move(client), transform().position(), _lerpConfig);
  _joint.emplace(_entry);
}

// Discards a target that was set but not reached: with the object at x 2 and the target at x 5,
// the target becomes 2.
void DragDropLerpPosition::OnEnable() {
  // Start from where the object is, so it does not jump.
  if (_entry != nullptr) _entry->target().SetLerpPosition(_entry->client().lerpPosition());
}

// Relies on Awake having created _entry; unlike the position accessors, it has no fallback to the
// transform.
void DragDropLerpPosition::Update() {
  _entry->config = _lerpConfig;
  _entry->Update(static_cast<float>(engine::Time::deltaTime()));
}

// DragDrop takes this as the start of a drag, so grabbing the object in mid-glide continues from
// its target. With the object at x 3, the target at 5 and the cursor at 3, the offset is 2, and
// moving the cursor to 4 sets the target to 6.
Vec3 DragDropLerpPosition::position() const {
  return _entry != nullptr ? _entry->target().lerpPosition() : transform().position();
}

void DragDropLerpPosition::SetPosition(Vec3 position) {
  if (_entry != nullptr) {
    _entry->target().SetLerpPosition(position);
  } else {
    // Before Awake there is no target to move, so the transform is written directly; Awake then
    // reads that position when it builds the entry.
    transform().SetPosition(position);
  }
}

// --- DragDropLerpGroup

void DragDropLerpGroup::Describe(engine::TypeBuilder<DragDropLerpGroup>& b) {
  b.name(std::string(kEngineTypeName));
}

void DragDropLerpGroup::Collect() {
  // Rebuilt at every switch, so a provider placed under this object after the group was enabled is
  // still turned off with it.
  _childs.clear();
  for (DragDropLerpPosition* child :
       sceneObject().GetComponentsInChildren<DragDropLerpPosition>()) {
    _childs.emplace_back(child);
  }
}

void DragDropLerpGroup::OnEnable() {
  Collect();
  for (const Ref<DragDropLerpPosition>& child : _childs) {
    // Overrides the provider's own setting: one that was disabled individually comes back on when
    // the group is enabled.
    if (DragDropLerpPosition* live = child.get()) live->SetEnabled(true);
  }
}

void DragDropLerpGroup::OnDisable() {
  Collect();
  for (const Ref<DragDropLerpPosition>& child : _childs) {
    if (DragDropLerpPosition* live = child.get()) live->SetEnabled(false);
  }
}

// --- DragDropLerpScale

void DragDropLerpScale::Describe(engine::TypeBuilder<DragDropLerpScale>& b) {
  b.name(std::string(kEngineTypeName))
      .field("_lerpServiceTag", &DragDropLerpScale::_lerpServiceTag)
      .field("_defaultScale", &DragDropLerpScale::_defaultScale)
      .field("_dragScale", &DragDropLerpScale::_dragScale)
      .field("k", &DragDropLerpScale::k)
      .field("eps", &DragDropLerpScale::eps);
}

// Leaves _joint empty, because the original's joint drives the original's transform; the copy gets
// its own in Awake.
DragDropLerpScale::DragDropLerpScale(const DragDropLerpScale& other)
    : engine::Behaviour(other),
      _lerpServiceTag(other._lerpServiceTag),
      _defaultScale(other._defaultScale),
      _dragScale(other._dragScale),
      k(other.k),
      eps(other.eps) {}

// The handlers are subscribed before the service is looked up, so they can run without a joint and
// have to test _joint.
void DragDropLerpScale::Awake() {
  DragDrop& dragDrop = sceneObject().GetOrAddComponent<DragDrop>();
  const Ref<DragDropLerpScale> self(this);
  dragDrop.beginDrag += engine::Bind(self, &DragDropLerpScale::OnBeginDrag);
  dragDrop.endDrag += engine::Bind(self, &DragDropLerpScale::OnEndDrag);

  auto* service = Zarn::Core::SceneObjectLookup::ByTag<Movers::LerpMoverService>(_lerpServiceTag);
  if (service == nullptr) {
    engine::Log::Error("DragDropLerpScale '" + sceneObject().name() +
                       "': no LerpMoverService on an active object tagged '" + _lerpServiceTag +
                       "'; the scale does not react to drags");
    return;
  }
  _joint.emplace(service->AddJoint<Vec3>(std::make_shared<LerpClientScaleTransform>(transform())));
  // Copied once: changing k or eps on the component after Awake does not reach the joint, whereas
  // the two scales are read at each drag event.
  _joint->config().k = k;
  _joint->config().eps = eps;
}

void DragDropLerpScale::OnBeginDrag(DragDropEventArgs) {
  // The scale is absolute, not a factor on the current one: with the default 1.1, an object at
  // scale 2 heads for 1.1, not 2.2. _defaultScale should therefore hold the object's resting
  // scale.
  if (_joint) _joint->SetTargetPosition(Vec3::one * _dragScale);
}

void DragDropLerpScale::OnEndDrag(DragDropEventArgs) {
  if (_joint) _joint->SetTargetPosition(Vec3::one * _defaultScale);
}

// --- DragDropOrder

void DragDropOrder::Describe(engine::TypeBuilder<DragDropOrder>& b) {
  b.name(std::string(kEngineTypeName))
      .field("defaultOrder", &DragDropOrder::defaultOrder)
      .field("dragOrder", &DragDropOrder::dragOrder);
}

void DragDropOrder::Awake() {
  // Held through a Ref and tested in both handlers, so they do nothing once the group is gone.
  _group = &sceneObject().GetOrAddComponent<engine::SortingGroup>();
  DragDrop& dragDrop = sceneObject().GetOrAddComponent<DragDrop>();
  const Ref<DragDropOrder> self(this);
  dragDrop.beginDrag += engine::Bind(self, &DragDropOrder::OnBeginDrag);
  dragDrop.endDrag += engine::Bind(self, &DragDropOrder::OnEndDrag);
}

void DragDropOrder::OnBeginDrag(DragDropEventArgs) {
  if (engine::SortingGroup* group = _group.get()) group->SetSortingOrder(dragOrder);
}

void DragDropOrder::OnEndDrag(DragDropEventArgs) {
  if (engine::SortingGroup* group = _group.get()) group->SetSortingOrder(defaultOrder);
}

// --- DragDropTweens

void DragDropTweens::Describe(engine::TypeBuilder<DragDropTweens>& b) {
  b.name(std::string(kEngineTypeName))
      .field("_defaultScale", &DragDropTweens::_defaultScale)
      .field("_dragScale", &DragDropTweens::_dragScale)
      .field("_duration", &DragDropTweens::_duration);
}

void DragDropTweens::Awake() {
  DragDrop& dragDrop = sceneObject().GetOrAddComponent<DragDrop>();
  const Ref<DragDropTweens> self(this);
  dragDrop.beginDrag += engine::Bind(self, &DragDropTweens::OnBeginDrag);
  dragDrop.endDrag += engine::Bind(self, &DragDropTweens::OnEndDrag);
}

void DragDropTweens::OnBeginDrag(DragDropEventArgs) {
  engine::TweenScale(transform(), _dragScale, _duration);
}

void DragDropTweens::OnEndDrag(DragDropEventArgs) {
  // Gets the full duration however far the object has grown: released 0.1 s into a 0.3 s begin
  // tween, it is still given 0.3 s to return.
  engine::TweenScale(transform(), _defaultScale, _duration);
}

// --- Moves after the drop

void DragDropPositionOnApplyReceiver::Describe(
    engine::TypeBuilder<DragDropPositionOnApplyReceiver>& b) {
  b.name(std::string(kEngineTypeName))
      .field("_disableDragDrop", &DragDropPositionOnApplyReceiver::_disableDragDrop);
}

void DragDropPositionOnApplyReceiver::Awake() {
  _dragDrop = &sceneObject().GetOrAddComponent<DragDrop>();
  if (DragDropReceivers* receivers = ReceiversOf(*this)) {
    receivers->applyReceiver += engine::Bind(Ref<DragDropPositionOnApplyReceiver>(this),
                                             &DragDropPositionOnApplyReceiver::OnApplyReceiver);
  }
}

void DragDropPositionOnApplyReceiver::OnApplyReceiver(DragDropReceiverEventArgs args) {
  DragDrop* dragDrop = _dragDrop.get();
  if (dragDrop == nullptr || args.receiver == nullptr) return;
  // Takes the receiver's whole world position, z included, although the nearest receiver is chosen
  // by x and y alone: an object dragged at z -1 onto a receiver at z 0 ends at z 0.
  dragDrop->SetPosition(args.receiver->transform().position());
  // The drag must already be over here. Disabling a DragDrop that is still dragging ends the drag
  // at the last pointer position, which would override the move just made; DragDrop clears its
  // drag flag before raising endDrag, so a drop handled from that event keeps its place.
  if (_disableDragDrop) dragDrop->SetEnabled(false);
}

void DragDropPositionOnCancel::Describe(engine::TypeBuilder<DragDropPositionOnCancel>& b) {
  b.name(std::string(kEngineTypeName)).field("_target", &DragDropPositionOnCancel::_target);
}

void DragDropPositionOnCancel::Awake() {
  _dragDrop = &sceneObject().GetOrAddComponent<DragDrop>();
  if (DragDropReceivers* receivers = ReceiversOf(*this)) {
    receivers->cancelDrag +=
        engine::Bind(Ref<DragDropPositionOnCancel>(this), &DragDropPositionOnCancel::OnCancelDrag);
  }
}

void DragDropPositionOnCancel::OnCancelDrag(DragDropReceiverEventArgs) {
  DragDrop* dragDrop = _dragDrop.get();
  const engine::Transform* home = _target.get();
  // The target is read at the moment of the drop, so a home that has moved since the drag began is
  // followed. Without a target the object stays where it was released.
  if (dragDrop != nullptr && home != nullptr) dragDrop->SetPosition(home->position());
}

void DragDropPositionOnCancelReceiver::Describe(
    engine::TypeBuilder<DragDropPositionOnCancelReceiver>& b) {
  b.name(std::string(kEngineTypeName)).field("_target", &DragDropPositionOnCancelReceiver::_target);
}

// Listens to cancelReceiver only; a drop outside every receiver raises cancelDrag instead, so an
// object that should return in both cases needs DragDropPositionOnCancel as well.
void DragDropPositionOnCancelReceiver::Awake() {
  _dragDrop = &sceneObject().GetOrAddComponent<DragDrop>();
  if (DragDropReceivers* receivers = ReceiversOf(*this)) {
    receivers->cancelReceiver += engine::Bind(Ref<DragDropPositionOnCancelReceiver>(this),
                                              &DragDropPositionOnCancelReceiver::OnCancelReceiver);
  }
}

void DragDropPositionOnCancelReceiver::OnCancelReceiver(DragDropReceiverEventArgs) {
  DragDrop* dragDrop = _dragDrop.get();
  const engine::Transform* home = _target.get();
  if (dragDrop != nullptr && home != nullptr) dragDrop->SetPosition(home->position());
}

}  // namespace Zarn::Game::Mechanics
