#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/vec3.h"
#include "engine/reflect/type_builder.h"
#include "shell/events/draggable_element.h"

namespace TuffinWickley::Events::DraggableElement {

// Changes what a draggable element does at the two ends of its drag; found among the element's
// children, inactive ones too.
class DraggableElementExtensionBase : public engine::Behaviour {
 public:
  static constexpr std::string_view kTypeName =
      "TuffinWickley.Events.DraggableElement.DraggableElementExtensionBase";
  static void Describe(engine::TypeBuilder<DraggableElementExtensionBase>&) {}

  virtual void Initialize(DraggableElement& element) {
    draggableElement = engine::Ref<DraggableElement>(&element);
  }
  virtual void OnDraggingStarting() {}
  virtual void OnDraggingFinishing() {}

 protected:
  DraggableElementExtensionBase() = default;
  DraggableElementExtensionBase(const DraggableElementExtensionBase& other)
      : engine::Behaviour(other) {}

  engine::Ref<DraggableElement> draggableElement;
};

// Moves the element under another parent for the drag (keeping where it is on screen) and back.
class ParentSwitcherDraggableElementExtension : public DraggableElementExtensionBase {
  ENGINE_COMPONENT(ParentSwitcherDraggableElementExtension,
                   "TuffinWickley.Events.DraggableElement.ParentSwitcherDraggableElementExtension");

 public:
  static void Describe(engine::TypeBuilder<ParentSwitcherDraggableElementExtension>& b);

  ParentSwitcherDraggableElementExtension() = default;
  ParentSwitcherDraggableElementExtension(const ParentSwitcherDraggableElementExtension& other)
      : DraggableElementExtensionBase(other), _newParent(other._newParent) {}

  void SetNewParent(engine::Transform* parent) {
    _newParent = engine::Ref<engine::Transform>(parent);
  }
  void OnDraggingStarting() override;
  void OnDraggingFinishing() override;

 private:
  engine::Ref<engine::Transform> _newParent;
  engine::Ref<engine::Transform> _oldParent;
  bool _switched = false;
};

// Sends the element back to where its drag began, not interactable until it is there.
class ReturningDraggableElementExtension : public DraggableElementExtensionBase {
  ENGINE_COMPONENT(ReturningDraggableElementExtension,
                   "TuffinWickley.Events.DraggableElement.ReturningDraggableElementExtension");

 public:
  static void Describe(engine::TypeBuilder<ReturningDraggableElementExtension>& b);

  ReturningDraggableElementExtension() = default;
  ReturningDraggableElementExtension(const ReturningDraggableElementExtension& other)
      : DraggableElementExtensionBase(other), _returningDuration(other._returningDuration) {}

  void OnDraggingStarting() override;
  void OnDraggingFinishing() override;

 private:
  float _returningDuration = 0.1f;
  engine::Vec3 _initPosition;
};

}  // namespace TuffinWickley::Events::DraggableElement
