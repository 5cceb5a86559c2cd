#include "engine/modules/install_modules.h"

#include "engine/animation/animation_module.h"
#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/loop/engine.h"
#include "engine/physics2d/physics2d.h"
#include "engine/physics3d/physics3d.h"
#include "engine/platform/platform_services.h"
#include "engine/tween/tweens.h"

namespace engine {

void InstallModules(Engine& engine) {
  PlatformServices::Install(engine);
  Audio::Install(engine);
  Tweens::Install(engine);
  Physics2D::Install(engine);
  Physics3D::Install(engine);
  Input::Install(engine);
  AnimationModule::Install(engine);
}

}  // namespace engine
