#pragma once

#include <optional>
#include <string>

namespace engine::detail {

// The audio drivers SDL is to try, comma-separated in SDL's order, unless SDL_AUDIODRIVER names
// them (nullopt then). Never the disk or dummy driver, which nobody hears. Without a sound card
// (and no ALSA configuration of the user's or the machine's that could lead elsewhere) the ALSA
// and sndio drivers are left out: ALSA's library prints its own messages to the console when it
// finds no card, and a silent run is all they could give. Empty when no driver is left to try.
std::optional<std::string> SoundDriversToTry();

// Why no device could be opened on the drivers SoundDriversToTry gave.
std::string NoSoundReason();

}  // namespace engine::detail
