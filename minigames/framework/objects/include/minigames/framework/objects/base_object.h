#pragma once

#include <any>
#include <span>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/reflect/type_builder.h"

namespace TuffinWickley::Minigames::Components {

// The base of the minigames' pieces: nothing runs when the object wakes; the owner (a
// scenario, a sub-scene or a parent controller) calls Initialize once before first use.
class BaseObject : public engine::Behaviour {
  ENGINE_COMPONENT(BaseObject, "TuffinWickley.Minigames.Components.BaseObject");

 public:
  static void Describe(engine::TypeBuilder<BaseObject>& b);

  BaseObject() = default;
  BaseObject(const BaseObject&) = default;

  // The arguments are loosely typed; each subclass says what they mean. Empty in the base.
  virtual void Initialize(std::span<const std::any> args);
  void Initialize() { Initialize(std::span<const std::any>{}); }

  // Activates or deactivates the piece's scene object.
  void SetActive(bool active);
};

}  // namespace TuffinWickley::Minigames::Components
