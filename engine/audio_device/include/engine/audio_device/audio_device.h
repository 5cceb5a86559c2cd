#pragma once

// Sound a person can hear: the engine's voices, mixed after every tick of the audio clock and
// played on the computer's sound device (SDL2) from a thread of its own. The clock stays the
// engine's, so the game's timing does not change with the device; the device only follows.
// Never installed by default: headless runs and tests stay silent and untouched, and the
// executable opts in. Without a device the engine runs silent and says so once in the log.

#include "engine/audio_device/audio_device_options.h"
#include "engine/loop/fwd.h"

namespace engine {

class AudioDevice {
 public:
  // Makes the device the engine's audio output (after Audio::Install, as engine::InstallModules
  // does it). False, with one warning logged, when no device could be opened. The engine's
  // shutdown plays out what is queued and closes the device.
  static bool Install(Engine& engine, const AudioDeviceOptions& options = {});
};

}  // namespace engine
