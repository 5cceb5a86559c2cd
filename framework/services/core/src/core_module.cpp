/*
 * Puts the SingletonInstances map into the engine's context, where Get() looks it up; Install
 * therefore has to run before the first singleton binder is asked for its instance.
 */
#include "framework/services/core/core_module.h"

#include "engine/core/engine_context.h"
#include "engine/loop/engine.h"
#include "framework/services/core/singleton_instances.h"

namespace Zarn::Core {

void CoreModule::Install(engine::Engine& engine) {
  engine.context().Emplace<Patterns::detail::SingletonInstances>();
}

}  // namespace Zarn::Core

namespace Zarn::Core::Patterns::detail {

SingletonInstances& SingletonInstances::Get() {
  return engine::EngineContext::Required().Get<SingletonInstances>();
}

}  // namespace Zarn::Core::Patterns::detail
