/*
 * Puts the legacy storage state into an engine's context, where the accessor looks it up, so
 * Install must run before other code asks for that state.
 */
#include "framework/services/storage/legacy/legacy_storage_module.h"

#include "engine/core/engine_context.h"
#include "engine/loop/engine.h"
#include "legacy_storage_state.h"

namespace Zarn::Users::Storage::Old {

void LegacyStorageModule::Install(engine::Engine& engine) {
  engine.context().Emplace<detail::LegacyStorageState>();
}

namespace detail {

LegacyStorageState& LegacyStorageStateOf() {
  return engine::EngineContext::Required().Get<LegacyStorageState>();
}

}  // namespace detail
}  // namespace Zarn::Users::Storage::Old
