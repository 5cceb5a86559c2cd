#pragma once

// The platform services' state in one engine: made by PlatformServices::Install, gone with the
// engine. Each service reaches its part through PlatformStateOf().

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "curl_pump.h"
#include "data_root_lock.h"
#include "engine/platform/android_bridge.h"
#include "engine/platform/application.h"
#include "engine/platform/device_info.h"
#include "engine/platform/player_preferences.h"
#include "engine/platform/web_transfer.h"

namespace engine::detail {

struct AppState {
  RuntimePlatform platform = RuntimePlatform::Linux;
  bool inEditorMode = false;
  std::string version = "1.0.0";
  NetworkReachability reachability = NetworkReachability::NotReachable;
  std::vector<std::string> openedUrls;
  bool quitRequested = false;
};

struct DeviceState {
  std::optional<std::string> configuredId;
  std::optional<std::string> uniqueId;
  std::optional<std::string> name;
  std::optional<std::string> model;
  std::optional<std::string> operatingSystem;
  std::string systemLanguage = "English";
  // The kept identifier is gone while saves made with it exist (logged once).
  bool identifierLost = false;
  // Tells which of two different kept identifiers the saves were made with.
  DeviceInfo::SavesCheck savesCheck;
};

struct PlatformState {
  std::optional<std::filesystem::path> dataRoot;
  // Held while the engine lives, so no other program works in the same data root.
  std::unique_ptr<DataRootLock> dataRootLock;
  AppState app;
  DeviceState device;
  std::unique_ptr<PlayerPreferences> preferences;
  std::unique_ptr<IAndroidBridge> androidBridge;
  // The pump outlives the transport: the transport's transfers live in the pump.
  std::unique_ptr<detail::CurlPump> curlPump;
  std::unique_ptr<IWebTransport> webTransport;
  WebTransportSettings webSettings;
};

// The current engine's platform state (std::logic_error when the platform is not installed).
PlatformState& PlatformStateOf();
// The same, or nullptr: for paths that may run after the engine's modules are gone.
PlatformState* PlatformStateIfInstalled();

}  // namespace engine::detail
