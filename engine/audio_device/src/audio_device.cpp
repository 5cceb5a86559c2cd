/*
 * Opens a sound device and makes a mixer that feeds it the audio output; on failure it logs a
 * warning and leaves the output as it was.
 */
#include "engine/audio_device/audio_device.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/audio/audio.h"
#include "engine/audio_device/sdl_audio_sink.h"
#include "engine/audio_device/voice_mixer.h"
#include "engine/core/engine_context.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"

namespace engine {

bool AudioDevice::Install(Engine& engine, const AudioDeviceOptions& options) {
  // SetOutput is not handed the engine, so a mismatch is refused before any device is opened.
  if (EngineContext::Current() != &engine.context()) {
    throw std::logic_error("AudioDevice::Install: the engine is not the current one");
  }
  std::string error;
  std::unique_ptr<SdlAudioSink> sink = SdlAudioSink::Open(options, error);
  if (!sink) {
    Log::Warning("No sound device could be opened (" + error + "); the game runs silent");
    return false;
  }
  // Copied out now, because the sink is moved into the mixer below.
  const MixFormat format = sink->format();
  Log::Info("Sound plays through the " + sink->driver() + " driver at " +
            std::to_string(format.frequency) + " Hz");
  Audio::SetOutput(std::make_unique<VoiceMixer>(format, std::move(sink)));
  return true;
}

}  // namespace engine
