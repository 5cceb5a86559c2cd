/*
 * Switches its own object on or off at start by the debugging controller's answer; Inject has to
 * run before Start, or the object hides.
 */
#include "shell/debugging/debugging_object.h"

#include "engine/core/scene_object.h"

namespace TuffinWickley::Debugging {

void DebuggingObject::Inject(DebuggingController& debuggingController) {
  _debuggingController = &debuggingController;
}

void DebuggingObject::Start() {
  const DebuggingController* controller = _debuggingController.get();
  sceneObject().SetActive(controller != nullptr && controller->IsDebug());
}

}  // namespace TuffinWickley::Debugging
