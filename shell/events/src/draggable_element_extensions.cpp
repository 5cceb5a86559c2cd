/*
 * Lets an element change parent while it is dragged, or glide back to where it was picked up. Both
 * behaviours note the old state when the drag starts and use it when the drag finishes, so the
 * finishing call relies on the starting one having run.
 */
#include "shell/events/draggable_element_extensions.h"

#include <string>

#include "engine/core/scene_object.h"
#include "engine/tween/transform_tweens.h"

namespace TuffinWickley::Events::DraggableElement {

void ParentSwitcherDraggableElementExtension::Describe(
    engine::TypeBuilder<ParentSwitcherDraggableElementExtension>& b) {
  b.name(std::string(kEngineTypeName))
      .base<DraggableElementExtensionBase>()
      .field("_newParent", &ParentSwitcherDraggableElementExtension::_newParent);
}

void ParentSwitcherDraggableElementExtension::OnDraggingStarting() {
  DraggableElement* element = draggableElement.get();
  if (element == nullptr) return;
  engine::Transform& moved = element->transform();
  // Read before SetParent below, which would otherwise replace the very parent that has to be
  // remembered.
  _oldParent = engine::Ref<engine::Transform>(moved.parent());
  _switched = true;
  moved.SetParent(_newParent.get(), true);
}

void ParentSwitcherDraggableElementExtension::OnDraggingFinishing() {
  DraggableElement* element = draggableElement.get();
  // The exchange clears the flag as it reads it, so a finish without a start, or a second finish,
  // does not move the element under an empty _oldParent.
  if (element == nullptr || !std::exchange(_switched, false)) return;
  element->transform().SetParent(_oldParent.get(), true);
  _oldParent = {};
}

void ReturningDraggableElementExtension::Describe(
    engine::TypeBuilder<ReturningDraggableElementExtension>& b) {
  b.name(std::string(kEngineTypeName))
      .base<DraggableElementExtensionBase>()
      .field("_returningDuration", &ReturningDraggableElementExtension::_returningDuration);
}

void ReturningDraggableElementExtension::OnDraggingStarting() {
  if (DraggableElement* element = draggableElement.get()) {
    _initPosition = element->transform().localPosition();
  }
}

void ReturningDraggableElementExtension::OnDraggingFinishing() {
  DraggableElement* element = draggableElement.get();
  if (element == nullptr) return;
  // Switched off before the tween is made and back on in its completion callback, so the element
  // is not interactable on its way back.
  element->SetIntractable(false);
  const engine::Ref<DraggableElement> returning(element);
  engine::TweenLocalMove(element->transform(), _initPosition, _returningDuration)
      .SetTarget(engine::Ref<engine::Object>(element))
      .OnComplete([returning] {
        // The Ref is asked again here because the element may be gone by the time the tween
        // completes.
        if (DraggableElement* back = returning.get()) back->SetIntractable(true);
      });
}

}  // namespace TuffinWickley::Events::DraggableElement
