#pragma once

#include <optional>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/event/delegate.h"
#include "engine/core/event/event.h"
#include "engine/core/ref.h"
#include "engine/graphics/camera.h"
#include "engine/input/pointer_event.h"
#include "engine/reflect/type_builder.h"
#include "shell/events/dragging_target.h"

namespace TuffinWickley::Events::DraggableElement {

class DraggableElementExtensionBase;

// A piece that follows the finger directly while pressed. Dragging targets tell it when it is
// over them (the latest entry wins); on release it reports whether it was over one. Its
// extensions, among its children, run before its own events at both ends of a drag.
class DraggableElement : public engine::Behaviour,
                         public engine::IOnPointerDown,
                         public engine::IOnPointerUp {
  ENGINE_COMPONENT(DraggableElement, "TuffinWickley.Events.DraggableElement.DraggableElement");

 public:
  static void Describe(engine::TypeBuilder<DraggableElement>& b);

  DraggableElement() = default;
  // The targets; no drag, no listeners.
  DraggableElement(const DraggableElement& other)
      : engine::Behaviour(other), draggingTargets(other.draggingTargets) {}

  virtual void OnPointerDown(const engine::PointerEvent& event) override;
  virtual void OnPointerUp(const engine::PointerEvent& event) override;
  virtual void Awake();
  void Update();
  void OnDestroy();

  bool IsInteractable() const { return _isInteractable; }
  bool IsDragging() const { return _isDragging; }
  bool IsEntered() const { return _enteredTarget.get() != nullptr; }
  DraggingTarget* EnteredTarget() const { return _enteredTarget.get(); }

  virtual void UpdateDraggingTargets(std::vector<engine::Ref<DraggingTarget>> newDraggingTargets);
  virtual std::vector<engine::Ref<DraggingTarget>> GetDraggingTargets() const {
    return draggingTargets;
  }
  virtual void SetIntractable(bool isInteractable) { _isInteractable = isInteractable; }

  engine::Event<DraggableElement&> OnDraggingStarted;
  engine::Event<DraggableElement&> OnDraggingFinished;
  engine::Event<DraggableElement&> OnDraggingCompleted;

  std::vector<engine::Ref<DraggingTarget>> draggingTargets;

 protected:
  virtual void InitializeExtensions();
  virtual void InitializeDraggingTargets();
  virtual void UpdatePosition();
  virtual void StartDragging();
  virtual void FinishDragging();
  virtual void OnDraggingTargetEntering(DraggingTarget& draggingTarget);
  virtual void OnDraggingTargetExiting(DraggingTarget& draggingTarget);

 private:
  void Listen(DraggingTarget& target);
  void StopListening(DraggingTarget& target);
  engine::Delegate<void(DraggingTarget&)> EnteringHandler();
  engine::Delegate<void(DraggingTarget&)> ExitingHandler();

  bool _isInteractable = true;
  bool _isDragging = false;
  std::optional<int> _pointerId;
  engine::Ref<DraggingTarget> _enteredTarget;
  engine::Ref<engine::Camera> _camera;
  std::vector<engine::Ref<DraggableElementExtensionBase>> _extensions;
};

}  // namespace TuffinWickley::Events::DraggableElement
