#pragma once

// An SDL2 sound device playing mixed sound on its own thread. The main thread writes blocks into
// a bounded ring (see PacedWriter); SDL's thread only ever copies samples out of it, so it never
// touches an engine object. Until the ring holds options.startSeconds of sound, and again after
// it ran dry, the device plays silence. Closing plays out what is queued (bounded by the queue's
// length and a second), then closes the device.

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/audio_device/audio_device_options.h"
#include "engine/audio_device/paced_writer.h"
#include "engine/audio_device/voice_mixer.h"

namespace engine {

class SdlAudioSink final : public SampleSink {
 public:
  // The opened device, or nullptr with the reason in `error`. SDL_AUDIODRIVER chooses the
  // driver, as SDL documents ("disk" writes what would be heard to SDL_DISKAUDIOFILE); without it
  // only drivers a person can hear are tried, and none that needs a sound card when there is none.
  static std::unique_ptr<SdlAudioSink> Open(const AudioDeviceOptions& options, std::string& error);
  ~SdlAudioSink() override;
  SdlAudioSink(const SdlAudioSink&) = delete;
  SdlAudioSink& operator=(const SdlAudioSink&) = delete;

  // Stereo at the options' frequency.
  MixFormat format() const { return _format; }
  // SDL's name for the driver in use ("pulseaudio", "alsa", "disk", ...).
  const std::string& driver() const { return _driver; }
  void Write(std::span<const float> interleaved) override;

 private:
  struct Shared;  // all that SDL's thread sees

  SdlAudioSink(MixFormat format, std::unique_ptr<Shared> shared, std::chrono::milliseconds stall);
  // Runs on SDL's thread: `userdata` is the Shared.
  static void FillDeviceBuffer(void* userdata, std::uint8_t* stream, int length);

  MixFormat _format;
  std::string _driver;
  std::unique_ptr<Shared> _shared;
  PacedWriter _writer;
  std::uint32_t _device = 0;
};

}  // namespace engine
