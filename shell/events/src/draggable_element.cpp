/*
 * Moves its object with the finger that pressed it and keeps track of the target it is over. Awake
 * collects the extensions and listens to the targets; OnPointerDown starts a drag, Update moves
 * the object while it lasts, and OnPointerUp ends it. In between, the targets' events set and
 * clear the entered target, and the one still held at release gets the completion. After Awake the
 * list of targets should change through UpdateDraggingTargets, which keeps the handlers in step
 * with it.
 */
#include "shell/events/draggable_element.h"

#include <utility>

#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "shell/events/draggable_element_extensions.h"

namespace TuffinWickley::Events::DraggableElement {

void DraggableElement::Describe(engine::TypeBuilder<DraggableElement>& b) {
  b.name(std::string(kEngineTypeName)).field("draggingTargets", &DraggableElement::draggingTargets);
}

void DraggableElement::Awake() {
  _camera = engine::Ref<engine::Camera>(engine::Camera::main());
  InitializeExtensions();
  InitializeDraggingTargets();
}

void DraggableElement::OnDestroy() {
  for (const auto& target : draggingTargets) {
    if (DraggingTarget* listened = target.get()) StopListening(*listened);
  }
}

void DraggableElement::InitializeExtensions() {
  _extensions.clear();
  for (DraggableElementExtensionBase* extension :
       GetComponentsInChildren<DraggableElementExtensionBase>(true)) {
    extension->Initialize(*this);
    _extensions.emplace_back(extension);
  }
}

void DraggableElement::InitializeDraggingTargets() {
  for (const auto& target : draggingTargets) {
    if (DraggingTarget* listened = target.get()) Listen(*listened);
  }
}

// Keyed by this element, so the handlers can be taken off again.
engine::Delegate<void(DraggingTarget&)> DraggableElement::EnteringHandler() {
  return engine::Bind(engine::Ref<DraggableElement>(this),
                      &DraggableElement::OnDraggingTargetEntering);
}

engine::Delegate<void(DraggingTarget&)> DraggableElement::ExitingHandler() {
  return engine::Bind(engine::Ref<DraggableElement>(this),
                      &DraggableElement::OnDraggingTargetExiting);
}

void DraggableElement::Listen(DraggingTarget& target) {
  target.OnEntered += EnteringHandler();
  target.OnExited += ExitingHandler();
}

void DraggableElement::StopListening(DraggingTarget& target) {
  target.OnEntered -= EnteringHandler();
  target.OnExited -= ExitingHandler();
}

void DraggableElement::Update() {
  if (_isDragging) UpdatePosition();
}

void DraggableElement::UpdatePosition() {
  engine::Camera* camera = _camera.get();
  if (camera == nullptr || !_pointerId) return;
  for (const engine::Touch& touch : engine::Input::Touches()) {
    // Other fingers are passed over. If the pressing finger isn't among this frame's touches, the
    // object stays where it is.
    if (touch.fingerId != *_pointerId) continue;
    engine::Vec3 world = camera->ScreenToWorldPoint({touch.position.x, touch.position.y, 0.0f});
    // Keeps the piece in the z = 0 plane, whatever depth the camera conversion gives.
    world.z = 0.0f;
    transform().SetPosition(world);
    return;
  }
}

void DraggableElement::OnPointerDown(const engine::PointerEvent& event) {
  // A second finger during a drag is ignored, so the drag keeps following the first.
  if (!_isInteractable || _isDragging) return;
  _pointerId = event.pointerId;
  StartDragging();
}

void DraggableElement::OnPointerUp(const engine::PointerEvent& event) {
  if (!_isInteractable || !_isDragging) return;
  if (_pointerId && event.pointerId != *_pointerId) return;
  FinishDragging();
}

void DraggableElement::StartDragging() {
  _isDragging = true;
  for (const auto& extension : _extensions) {
    if (DraggableElementExtensionBase* live = extension.get()) live->OnDraggingStarting();
  }
  OnDraggingStarted.Invoke(*this);
}

void DraggableElement::FinishDragging() {
  // Cleared first, so extensions and listeners see IsDragging as false and a target entered from
  // now on doesn't count. The entered target is kept until the end, so they can still ask for it.
  _isDragging = false;
  _pointerId.reset();
  for (const auto& extension : _extensions) {
    if (DraggableElementExtensionBase* live = extension.get()) live->OnDraggingFinishing();
  }
  OnDraggingFinished.Invoke(*this);
  if (DraggingTarget* target = _enteredTarget.get()) {
    OnDraggingCompleted.Invoke(*this);
    target->CompleteDragging(*this);
  }
  _enteredTarget = {};
}

void DraggableElement::OnDraggingTargetEntering(DraggingTarget& draggingTarget) {
  if (_isInteractable && _isDragging) _enteredTarget = engine::Ref<DraggingTarget>(&draggingTarget);
}

void DraggableElement::OnDraggingTargetExiting(DraggingTarget& draggingTarget) {
  // Only the latest target counts: after entering A and then B, leaving A keeps B, and leaving B
  // clears it.
  if (_enteredTarget.get() == &draggingTarget) _enteredTarget = {};
}

void DraggableElement::UpdateDraggingTargets(
    std::vector<engine::Ref<DraggingTarget>> newDraggingTargets) {
  // Has to come before the list is replaced, because the list is the only record of which targets
  // hold this element's handlers.
  for (const auto& target : draggingTargets) {
    if (DraggingTarget* listened = target.get()) StopListening(*listened);
  }
  draggingTargets = std::move(newDraggingTargets);
  InitializeDraggingTargets();
}

}  // namespace TuffinWickley::Events::DraggableElement
