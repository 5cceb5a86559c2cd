/*
 * Ties the names used in content to the members of the debugging types and registers those types.
 * Each Describe pairs a stored name with a member, so renaming a string here breaks content that
 * uses the old key, such as "showLogs", while a member can be renamed freely.
 */
#include "shell/debugging/debugging_types.h"

#include <string>

#include "engine/reflect/type_registry.h"
#include "shell/debugging/debugging_config.h"
#include "shell/debugging/debugging_controller.h"
#include "shell/debugging/debugging_object.h"

namespace TuffinWickley::Debugging {

void DebuggingConfig::Describe(engine::TypeBuilder<DebuggingConfig>& b) {
  b.field("isDebug", &DebuggingConfig::isDebug)
      .field("isDebugOnRelease", &DebuggingConfig::isDebugOnRelease)
      .field("platform", &DebuggingConfig::platform)
      .field("showLogs", &DebuggingConfig::showLogs);
}

void DebuggingController::Describe(engine::TypeBuilder<DebuggingController>& b) {
  b.name(std::string(kEngineTypeName))
      .field("_debugConsole", &DebuggingController::_debugConsole)
      .field("_debuggingConfig", &DebuggingController::_debuggingConfig)
      .field("_buildInfo", &DebuggingController::_buildInfo);
}

void DebuggingObject::Describe(engine::TypeBuilder<DebuggingObject>& b) {
  // No field is listed: the controller reference comes through Inject and is not stored in
  // content.
  b.name(std::string(kEngineTypeName)).inject("Inject", &DebuggingObject::Inject);
}

void RegisterShellDebuggingTypes(engine::TypeRegistry& registry) {
  registry.Register<DebuggingConfig>();
  registry.Register<DebuggingController>();
  registry.Register<DebuggingObject>();
}

}  // namespace TuffinWickley::Debugging
