/*
 * Chooses SDL's video drivers by name and environment before SDL's video starts, and words a
 * failure from the same two display variables, so the reason given agrees with the drivers that
 * were skipped.
 */
#include "display_drivers.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <string_view>

namespace engine::detail {
namespace {

// A variable set to nothing counts as unset: an empty DISPLAY rules out x11 just as a missing one
// does.
const char* Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : nullptr;
}

}  // namespace

std::optional<std::string> DisplayDriversToTry() {
  if (Variable("SDL_VIDEODRIVER") != nullptr) return std::nullopt;
  std::string drivers;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const std::string_view name = SDL_GetVideoDriver(i);
    if (name == "offscreen" || name == "dummy" || name == "evdev") continue;
    if (name == "x11" && Variable("DISPLAY") == nullptr) continue;
    // Without WAYLAND_DISPLAY, libwayland prints its own complaint to the console.
    if (name == "wayland" && Variable("WAYLAND_DISPLAY") == nullptr) continue;
    // The comma goes in only once a name is there, so wayland and x11 give "wayland,x11" and a
    // single driver stands without one.
    if (!drivers.empty()) drivers += ',';
    drivers += name;
  }
  return drivers;
}

std::string NoDisplayReason() {
  const char* x11 = Variable("DISPLAY");
  const char* wayland = Variable("WAYLAND_DISPLAY");
  if (x11 == nullptr && wayland == nullptr) {
    return "there is no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
  }
  std::string named;
  if (x11 != nullptr) named = std::string("DISPLAY=") + x11;
  if (x11 != nullptr && wayland != nullptr) named += " or ";
  if (wayland != nullptr) named += std::string("WAYLAND_DISPLAY=") + wayland;
  return "no display could be opened at " + named;
}

}  // namespace engine::detail
