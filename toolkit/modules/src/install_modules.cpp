/*
 * Runs the toolkit's start-up in one call: a helper is installed into the given engine, a shader
 * class registers, then a function from each listed toolkit module adds its types to one registry.
 * Only the first step is handed the engine; the shaders and the registry are reached through
 * static calls, so what they hold is not tied to the engine argument.
 */
#include "toolkit/modules/install_modules.h"

#include "engine/loop/engine.h"
#include "engine/reflect/program_types.h"
#include "engine/reflect/type_registry.h"
#include "toolkit/assets/assets_types.h"
#include "toolkit/audio/audio_types.h"
#include "toolkit/coloring/coloring_types.h"
#include "toolkit/coloring/sprites/coloring_shaders.h"
#include "toolkit/mechanics/mechanics_types.h"
#include "toolkit/movers/movers_types.h"
#include "toolkit/pools/pools_types.h"
#include "toolkit/sdf/sdf_types.h"
#include "toolkit/splines/splines_types.h"
#include "toolkit/sprite_effects/sprite_effects_types.h"
#include "toolkit/states/states_types.h"
#include "toolkit/tracing/tracing_types.h"
#include "toolkit/utils/independent_time.h"

namespace Zarn::Toolkit {

void InstallModules(engine::Engine& engine) {
  CoreUtils::Sources::Core::IndependentTimeHelper::Install(engine);
  Fx::Sprites::Coloring::ColoringShaders::Register();
  // Bound by reference, since a copy would take the registrations below and leave the program's
  // own registry, the one lookups read, without them.
  engine::TypeRegistry& types = engine::ProgramTypes::Registry();
  Splines::RegisterToolkitSplinesTypes(types);
  Game::LearnWrite::RegisterToolkitTracingTypes(types);
  Fx::Sprites::SdfPipeline::RegisterToolkitSdfTypes(types);
  Fx::Sprites::Coloring::RegisterToolkitColoringTypes(types);
  Fx::RegisterToolkitSpriteEffectsTypes(types);
  Audio::RegisterToolkitAudioTypes(types);
  ZCore::Patterns::RegisterToolkitPoolsTypes(types);
  AssetLoading::RegisterToolkitAssetsTypes(types);
  Game::Movers::RegisterToolkitMoversTypes(types);
  Game::Mechanics::RegisterToolkitMechanicsTypes(types);
  CoreUtils::Sources::Core::States::RegisterToolkitStatesTypes(types);
}

}  // namespace Zarn::Toolkit
