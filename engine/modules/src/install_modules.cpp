#include "engine/modules/install_modules.h"

#include "engine/animation/animation_module.h"
#include "engine/audio/audio.h"
#include "engine/graphics/graphics_module.h"
#include "engine/localization/localization_module.h"
#include "engine/loop/engine.h"
#include "engine/particles/particles_module.h"
#include "engine/platform/platform_services.h"
#include "engine/skeletal/skeletal_module.h"
#include "engine/text/render/text_render_module.h"
#include "engine/tween/tweens.h"

namespace engine {

void InstallModules(Engine& engine) {
  PlatformServices::Install(engine);
  Audio::Install(engine);
  Tweens::Install(engine);
  AnimationModule::Install(engine);
  GraphicsModule::Install(engine);
  TextRenderModule::Install(engine);
  SkeletalModule::Install(engine);
  ParticlesModule::Install(engine);
  LocalizationModule::Install(engine);
}

}  // namespace engine
