#include "sound_drivers.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>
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
// network plugin), so it is kept then.
bool AlsaIsConfigured() {
  if (Variable("ALSA_CONFIG_PATH") != nullptr) return true;
  std::error_code error;
  if (std::filesystem::exists("/etc/asound.conf", error)) return true;
  const char* home = Variable("HOME");
  return home != nullptr &&
         std::filesystem::exists(std::filesystem::path(home) / ".asoundrc", error);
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
