#include "engine/platform/platform_services.h"

#include "curl_pump.h"
#include "engine/loop/engine.h"
#include "engine/platform/android_bridge.h"
#include "engine/platform/app_analytics_sdk.h"
#include "engine/platform/application.h"
#include "engine/platform/device_info.h"
#include "engine/platform/events_sdk.h"
#include "engine/platform/paths.h"
#include "engine/platform/player_preferences.h"
#include "engine/platform/web_transfer.h"

namespace engine {

void PlatformServices::Install(Engine& engine) {
  engine.AddPhaseHandler(FramePhase::PlatformPump, [] { Pump(); });
  engine.AddShutdownHandler([] {
    WebTransport::Reset();
    detail::CurlPump::Reset();
  });
}

void PlatformServices::Pump() {
  WebTransport::PollCurrent();
  detail::CurlPump::Instance().Poll();
}

void PlatformServices::ResetForTests() {
  // The transport first: its transfers live in the pump.
  WebTransport::Reset();
  detail::CurlPump::Reset();
  PlayerPreferences::Reset();
  DeviceInfo::Reset();
  Application::Reset();
  AndroidBridge::Reset();
  EventsSdk::Reset();
  AppAnalyticsSdk::Reset();
  Paths::Reset();
}

}  // namespace engine
