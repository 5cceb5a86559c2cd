/*
 * Keeps the application's run-time facts and requests in the shared platform state, which the
 * setters write and the getters read. Opening an address and quitting are only recorded here, as a
 * list entry and a flag. OpenUrl decides by the scheme that SchemeOf finds.
 */
#include "engine/platform/application.h"

#include <algorithm>
#include <cctype>

#include "engine/log/log.h"
#include "platform_state.h"

namespace engine {

namespace {

detail::AppState& State() { return detail::PlatformStateOf().app; }

// The scheme in lower case, or empty when the text has none or has characters no address has.
std::string SchemeOf(std::string_view url) {
  // One blank or control character anywhere, not just in the scheme, makes the whole address count
  // as having none.
  for (const unsigned char c : url) {
    if (std::iscntrl(c) || c == ' ') {
      return {};
    }
  }
  const std::size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) {
    return {};
  }
  std::string scheme(url.substr(0, colon));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return scheme;
}

}  // namespace

RuntimePlatform Application::platform() { return State().platform; }
void Application::SetPlatform(RuntimePlatform platform) { State().platform = platform; }
bool Application::inEditorMode() { return State().inEditorMode; }
void Application::SetInEditorMode(bool inEditor) { State().inEditorMode = inEditor; }
const std::string& Application::version() { return State().version; }
void Application::SetVersion(std::string version) { State().version = std::move(version); }
NetworkReachability Application::reachability() { return State().reachability; }
void Application::SetReachability(NetworkReachability reachability) {
  State().reachability = reachability;
}

bool Application::OpenUrl(std::string_view url) {
  const std::string scheme = SchemeOf(url);
  const bool web = (scheme == "http" || scheme == "https") &&
                   url.substr(scheme.size()).starts_with("://") && url.size() > scheme.size() + 3;
  if (!web && scheme != "mailto") {
    Log::Warning("OpenUrl refused an address that is not http, https or mailto");
    return false;
  }
  // Only the scheme goes to the log; the address itself may hold private data.
  Log::Info("OpenUrl " + scheme + " address");
  State().openedUrls.emplace_back(url);
  return true;
}

const std::vector<std::string>& Application::openedUrls() { return State().openedUrls; }

void Application::Quit() {
  Log::Info("Quit requested");
  State().quitRequested = true;
}

bool Application::quitRequested() { return State().quitRequested; }

}  // namespace engine
