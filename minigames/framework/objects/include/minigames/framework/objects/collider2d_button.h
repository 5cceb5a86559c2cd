#pragma once

#include <any>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/event/event.h"
#include "engine/core/ref.h"
#include "engine/input/pointer_event.h"
#include "engine/physics2d/collider2d.h"
#include "engine/reflect/type_builder.h"

namespace TuffinWickley::Minigames::Components {

// Relays clicks on its object: from the event system when a click lands on the object's
// enabled collider, and from the drag-and-drop managers, which forward a tap on their surface
// to the first button under the finger. A click raises PointerClick with CallbackArg, then
// PointerClickNoArg.
class Collider2D_Button : public engine::Behaviour, public engine::IOnPointerClick {
  ENGINE_COMPONENT(Collider2D_Button, "TuffinWickley.Minigames.Components.Collider2D_Button");

 public:
  static void Describe(engine::TypeBuilder<Collider2D_Button>& b);

  Collider2D_Button() = default;
  // A copy starts with no subscribers and no argument.
  Collider2D_Button(const Collider2D_Button& other) : engine::Behaviour(other) {}

  // Caches the collider; owners that read Collider call it first.
  void Initialize();
  engine::Collider2D* Collider() const { return _collider.get(); }

  void OnPointerClick(const engine::PointerEvent& event) override;
  // The click entry both ways reach.
  void Click();

  engine::Event<> PointerClickNoArg;
  engine::Event<const std::any&> PointerClick;
  // Handed to PointerClick's handlers; set by the owner.
  std::any CallbackArg;

 private:
  engine::Ref<engine::Collider2D> _collider;
};

}  // namespace TuffinWickley::Minigames::Components
