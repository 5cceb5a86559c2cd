#include "framework/modules/install_modules.h"

#include "engine/loop/engine.h"
#include "framework/async/async_module.h"

namespace Zarn::Core {

void InstallModules(engine::Engine& engine) { Asyncs::AsyncModule::Install(engine); }

}  // namespace Zarn::Core
