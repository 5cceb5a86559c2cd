/*
 * Hands the module's component types to the registry in one call, LoadingScreen ahead of the two
 * screens whose Describe names it as base; Window, the base of LoadingWindow, is not among them.
 */
#include "shell/loading/loading_types.h"

#include "engine/reflect/type_registry.h"
#include "shell/loading/loading_screen.h"
#include "shell/loading/loading_window.h"
#include "shell/loading/looped_loading_screen.h"
#include "shell/loading/morphic_view.h"
#include "shell/loading/progressored_loading_screen.h"

namespace TuffinWickley::UI::Loading {

void RegisterShellLoadingTypes(engine::TypeRegistry& registry) {
  registry.Register<LoadingScreen>();
  registry.Register<MorphicView>();
  registry.Register<ProgressoredLoadingScreen>();
  registry.Register<LoopedLoadingScreen>();
  registry.Register<Windows::Loading::LoadingWindow>();
}

}  // namespace TuffinWickley::UI::Loading
