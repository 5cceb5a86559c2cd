#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The platform the game runs on. Content and settings store a platform as its number, so each
// number is fixed for good; the desktop stands in for the editor.
enum class RuntimePlatform : std::int32_t {
  IPhone = 8,
  Android = 11,
  Linux = 13,
};

enum class NetworkReachability {
  NotReachable,
  ReachableViaCarrierDataNetwork,
  ReachableViaLocalAreaNetwork,
};

// Facts about the running application, settable for tests and for the content's project
// settings. Main thread only; Reset restores the defaults.
class Application {
 public:
  static RuntimePlatform platform();
  static void SetPlatform(RuntimePlatform platform);
  static bool inEditorMode();
  static void SetInEditorMode(bool inEditor);
  static const std::string& version();
  static void SetVersion(std::string version);
  // NotReachable until set.
  static NetworkReachability reachability();
  static void SetReachability(NetworkReachability reachability);

  // Records the address for the platform to open. Only http, https and mailto addresses are
  // accepted; anything else is refused and not recorded. Returns whether it was accepted.
  // The log names only the scheme: addresses can carry a user's text.
  static bool OpenUrl(std::string_view url);
  static const std::vector<std::string>& openedUrls();

  // Records that the application asked to quit.
  static void Quit();
  static bool quitRequested();
};

}  // namespace engine
