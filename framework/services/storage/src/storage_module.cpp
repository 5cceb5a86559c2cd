#include "framework/services/storage/storage_module.h"

#include "engine/core/engine_context.h"
#include "engine/loop/engine.h"
#include "storage_state.h"

namespace Zarn::Storage {

void StorageModule::Install(engine::Engine& engine) {
  engine.context().Emplace<detail::StorageState>();
}

namespace detail {

StorageState& StorageStateOf() { return engine::EngineContext::Required().Get<StorageState>(); }

}  // namespace detail
}  // namespace Zarn::Storage
