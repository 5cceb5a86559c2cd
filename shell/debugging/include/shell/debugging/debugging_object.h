#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/reflect/type_builder.h"
#include "shell/debugging/debugging_controller.h"

namespace TuffinWickley::Debugging {

// A debug-only object, and the base of the debug panels: when it starts, its object stays
// active exactly when the debugging controller says this is a debug build. Without a debugging
// controller to ask it hides.
class DebuggingObject : public engine::Behaviour {
  ENGINE_COMPONENT(DebuggingObject, "TuffinWickley.Debugging.DebuggingObject");

 public:
  static void Describe(engine::TypeBuilder<DebuggingObject>& b);

  void Inject(DebuggingController& debuggingController);

 protected:
  void Start();

  engine::Ref<DebuggingController> _debuggingController;
};

}  // namespace TuffinWickley::Debugging
