#pragma once

#include "engine/core/behaviour.h"
#include "engine/reflect/type_builder.h"

namespace engine {

// The base of the controls: a control answers the pointer only while it is interactable,
// enabled on an active object and every canvas group above it allows interaction.
class Selectable : public Behaviour {
 public:
  static void Describe(TypeBuilder<Selectable>& b);

  bool interactable() const { return _interactable; }
  void SetInteractable(bool interactable) { _interactable = interactable; }
  bool IsInteractable() const;

 protected:
  Selectable() = default;
  Selectable(const Selectable& other) = default;
  Selectable& operator=(const Selectable&) = delete;

 private:
  bool _interactable = true;
};

}  // namespace engine
