#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/event/event.h"
#include "engine/physics2d/contact_messages.h"
#include "engine/reflect/type_builder.h"

namespace TuffinWickley::Events::DraggableElement {

class DraggableElement;

// A place a draggable element can be dropped on: its 2D trigger tells when a collider tagged
// `draggableElementTag` comes in and goes out.
class DraggingTarget : public engine::Behaviour,
                       public engine::IOnTrigger2DEnter,
                       public engine::IOnTrigger2DExit {
  ENGINE_COMPONENT(DraggingTarget, "TuffinWickley.Events.DraggableElement.DraggingTarget");

 public:
  static void Describe(engine::TypeBuilder<DraggingTarget>& b);

  DraggingTarget() = default;
  // The tag; no listeners.
  DraggingTarget(const DraggingTarget& other)
      : engine::Behaviour(other), draggableElementTag(other.draggableElementTag) {}

  void OnTrigger2DEnter(engine::Collider2D& other) override;
  void OnTrigger2DExit(engine::Collider2D& other) override;
  void CompleteDragging(DraggableElement& draggableElement);

  std::string draggableElementTag = "DraggableElement";
  engine::Event<DraggingTarget&> OnEntered;
  engine::Event<DraggableElement&> OnCompleted;
  engine::Event<DraggingTarget&> OnExited;
};

}  // namespace TuffinWickley::Events::DraggableElement
