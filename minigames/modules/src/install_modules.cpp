/*
 * Collects the type registrations of the minigame libraries behind one call. They go into the
 * program-wide registry that ProgramTypes returns, not into anything reached through the engine
 * argument. A new library's register function has to be added to this list before content can use
 * its types through this installer.
 */
#include "minigames/modules/install_modules.h"

#include "engine/loop/engine.h"
#include "engine/reflect/program_types.h"
#include "engine/reflect/type_registry.h"
#include "minigames/creative/line_art/line_art_types.h"
#include "minigames/creative/painting_tools/painting_tools_types.h"
#include "minigames/framework/drag_drop/drag_drop_types.h"
#include "minigames/framework/first_scene/first_scene_types.h"
#include "minigames/framework/menu_button/menu_button_types.h"
#include "minigames/framework/objects/objects_types.h"
#include "minigames/framework/tuffin/tuffin_types.h"

namespace TuffinWickley::Minigames {

void InstallModules(engine::Engine& /*engine*/) {
  engine::TypeRegistry& types = engine::ProgramTypes::Registry();
  RegisterFrameworkObjectsTypes(types);
  RegisterFrameworkDragDropTypes(types);
  RegisterFrameworkTuffinTypes(types);
  RegisterFrameworkFirstSceneTypes(types);
  RegisterFrameworkMenuButtonTypes(types);
  RegisterCreativeLineArtTypes(types);
  RegisterCreativePaintingToolsTypes(types);
}

}  // namespace TuffinWickley::Minigames
