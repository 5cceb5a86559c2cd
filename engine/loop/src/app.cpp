/*
 * Keeps the target frame rate in the current engine's context, not in a global; a rate of zero or
 * less selects the default.
 */
#include "engine/loop/app.h"

#include "app_settings.h"
#include "engine/core/engine_context.h"

namespace engine {
namespace {

detail::AppSettings& Settings() { return EngineContext::Required().Get<detail::AppSettings>(); }

}  // namespace

int App::targetFrameRate() { return Settings().targetFrameRate; }

void App::SetTargetFrameRate(int framesPerSecond) {
  Settings().targetFrameRate = framesPerSecond > 0 ? framesPerSecond : kDefaultTargetFrameRate;
}

}  // namespace engine
