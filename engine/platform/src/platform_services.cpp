#include "engine/platform/platform_services.h"

#include <csignal>

#include "curl_pump.h"
#include "engine/core/engine_context.h"
#include "engine/loop/engine.h"
#include "engine/platform/android_bridge.h"
#include "engine/platform/application.h"
#include "engine/platform/device_info.h"
#include "engine/platform/paths.h"
#include "engine/platform/player_preferences.h"
#include "engine/platform/web_transfer.h"
#include "platform_state.h"

namespace engine {

namespace detail {

PlatformState& PlatformStateOf() { return EngineContext::Required().Get<PlatformState>(); }

PlatformState* PlatformStateIfInstalled() {
  EngineContext* context = EngineContext::Current();
  return context != nullptr ? context->Find<PlatformState>() : nullptr;
}

}  // namespace detail

void PlatformServices::Install(Engine& engine) {
  // Past a file-size limit (RLIMIT_FSIZE) a write then fails with EFBIG, which fails that save
  // with a logged error, instead of the signal ending the program.
  ::signal(SIGXFSZ, SIG_IGN);
  engine.context().Emplace<detail::PlatformState>();
  engine.AddPhaseHandler(FramePhase::PlatformPump, [] { Pump(); });
  engine.AddShutdownHandler([] {
    // Running requests and mail sends end unfinished; the transport first, whose transfers live
    // in the pump.
    detail::PlatformState& state = detail::PlatformStateOf();
    state.webTransport.reset();
    state.curlPump.reset();
  });
}

void PlatformServices::Pump() {
  WebTransport::PollCurrent();
  detail::CurlPump::Instance().Poll();
}

}  // namespace engine
