/*
 * Turns trigger contacts of colliders tagged draggableElementTag into entered and exited events
 * that carry this target, and raises the completed event with the element on request. It keeps no
 * record of what is inside it.
 */
#include "shell/events/dragging_target.h"

#include "engine/physics2d/collider2d.h"

namespace TuffinWickley::Events::DraggableElement {

void DraggingTarget::Describe(engine::TypeBuilder<DraggingTarget>& b) {
  b.name(std::string(kEngineTypeName))
      .field("draggableElementTag", &DraggingTarget::draggableElementTag);
}

void DraggingTarget::OnTrigger2DEnter(engine::Collider2D& other) {
  if (other.CompareTag(draggableElementTag)) OnEntered.Invoke(*this);
}

void DraggingTarget::OnTrigger2DExit(engine::Collider2D& other) {
  if (other.CompareTag(draggableElementTag)) OnExited.Invoke(*this);
}

void DraggingTarget::CompleteDragging(DraggableElement& draggableElement) {
  OnCompleted.Invoke(draggableElement);
}

}  // namespace TuffinWickley::Events::DraggableElement
