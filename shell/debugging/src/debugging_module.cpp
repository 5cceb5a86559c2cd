/*
 * Gives the engine a DebuggingState with no configuration and the log switch on, which
 * DebuggingController::Initialize later fills.
 */
#include "shell/debugging/debugging_module.h"

#include "debugging_state.h"
#include "engine/loop/engine.h"

namespace TuffinWickley::Debugging {

void DebuggingModule::Install(engine::Engine& engine) {
  engine.context().Emplace<detail::DebuggingState>();
}

}  // namespace TuffinWickley::Debugging
