#include "sound_drivers.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string_view>
#include <system_error>

namespace engine::detail {
namespace {

const char* Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : nullptr;
}

// ALSA's own test for a card: its control device.
bool HasSoundCard() {
  std::error_code error;
  for (std::filesystem::directory_iterator entry("/dev/snd", error), end; !error && entry != end;
       entry.increment(error)) {
    if (entry->path().filename().string().starts_with("controlC")) return true;
  }
  return false;
}

// A configuration can send ALSA's default device somewhere without a card (a Bluetooth or
// network plugin), so it is kept then. These are the files ALSA's own configuration loads: the
// machine's, and the user's in the home folder or under XDG_CONFIG_HOME (~/.config by default).
bool AlsaIsConfigured() {
  if (Variable("ALSA_CONFIG_PATH") != nullptr) return true;
  std::error_code error;
  for (const char* machine : {"/etc/asound.conf", "/usr/etc/asound.conf"}) {
    if (std::filesystem::exists(machine, error)) return true;
  }
  const char* home = Variable("HOME");
  if (home != nullptr &&
      std::filesystem::exists(std::filesystem::path(home) / ".asoundrc", error)) {
    return true;
  }
  const char* config = Variable("XDG_CONFIG_HOME");
  std::filesystem::path userConfig;
  if (config != nullptr) {
    userConfig = config;
  } else if (home != nullptr) {
    userConfig = std::filesystem::path(home) / ".config";
  }
  return !userConfig.empty() && std::filesystem::exists(userConfig / "alsa" / "asoundrc", error);
}

}  // namespace

std::optional<std::string> SoundDriversToTry() {
  if (Variable("SDL_AUDIODRIVER") != nullptr) return std::nullopt;
  const bool alsaUsable = HasSoundCard() || AlsaIsConfigured();
  std::string drivers;
  for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
    const std::string_view name = SDL_GetAudioDriver(i);
    if (name == "disk" || name == "dummy") continue;
    if (!alsaUsable && (name == "alsa" || name == "sndio")) continue;
    if (!drivers.empty()) drivers += ',';
    drivers += name;
  }
  return drivers;
}

std::string NoSoundReason() {
  if (HasSoundCard()) return SDL_GetError();
  return "there is no sound card, and no sound server answered";
}

}  // namespace engine::detail
