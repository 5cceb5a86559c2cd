/*
 * Sets up a new engine in two passes: the first installs the modules, the second registers each
 * area's types. The passes are tied together by the type registry, which the first install returns
 * and every registration call fills. Where an install line stands sets its module's place among
 * the handlers of any phase it shares with others, so moving one changes behaviour within a frame.
 */
#include "engine/modules/install_modules.h"

#include "engine/animation/animation_module.h"
#include "engine/animation/animator.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_clip_loader.h"
#include "engine/di/scopes.h"
#include "engine/graphics/graphics_module.h"
#include "engine/input/input.h"
#include "engine/localization/localization_module.h"
#include "engine/loop/engine.h"
#include "engine/particles/particles_module.h"
#include "engine/physics2d/physics2d.h"
#include "engine/physics3d/physics3d.h"
#include "engine/platform/platform_services.h"
#include "engine/reflect/program_types.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/scene_manager.h"
#include "engine/skeletal/skeletal_module.h"
#include "engine/skeletal/ui/skeletal_ui_types.h"
#include "engine/text/render/text_render_module.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_module.h"

namespace engine {

void InstallModules(Engine& engine) {
  // Has to come first, as the registration calls below need the reference it returns.
  TypeRegistry& types = ProgramTypes::Install(engine);
  PlatformServices::Install(engine);
  Assets::Install(engine);
  SceneManager::Install(engine);
  Injection::Install(engine);
  Audio::Install(engine);
  Tweens::Install(engine);
  Physics2D::Install(engine);
  Physics3D::Install(engine);
  Input::Install(engine);
  AnimationModule::Install(engine);
  GraphicsModule::Install(engine);
  TextRenderModule::Install(engine);
  SkeletalModule::Install(engine);
  ParticlesModule::Install(engine);
  LocalizationModule::Install(engine);
  UiModule::Install(engine);
  // The two lists do not pair up line by line: platform services, assets, scenes and tweens have
  // no registration call here, and the skeletal UI types have no install.
  RegisterEngineDiTypes(types);
  RegisterEnginePhysics2DTypes(types);
  RegisterEnginePhysics3DTypes(types);
  RegisterEngineInputTypes(types);
  RegisterEngineAudioTypes(types);
  RegisterEngineAnimationTypes(types);
  RegisterEngineGraphicsTypes(types);
  RegisterEngineTextTypes(types);
  RegisterEngineSkeletalTypes(types);
  RegisterEngineParticlesTypes(types);
  RegisterEngineLocalizationTypes(types);
  RegisterEngineUiTypes(types);
  RegisterEngineSkeletalUiTypes(types);
}

}  // namespace engine
