/*
 * Ticks the engine at the frame time until the count is done (a negative one never is) or a quit
 * is requested.
 */
#include "engine/present/real_time_loop.h"

#include "engine/loop/app.h"
#include "engine/loop/engine.h"
#include "engine/platform/application.h"

namespace engine {

bool RealTimeLoop::Run(int frames) {
  for (int done = 0; frames < 0 || done < frames; ++done) {
    if (Application::quitRequested()) return false;
    _engine.Tick(App::frameTime());
    _pacer.Wait(App::frameTime());
  }
  // A quit requested during the last frame counts too.
  return !Application::quitRequested();
}

}  // namespace engine
