#pragma once

// A piece of sound. The headless clock needs only its length; a clip made from a WAV file also
// holds the decoded samples a sound device plays. Clips from metadata, and silent ones, have no
// samples and are heard as silence.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/audio/audio_samples.h"
#include "engine/audio/wav_reader.h"
#include "engine/core/object.h"

namespace engine {

struct AudioClipInfo {
  double length = 0.0;  // seconds
  int frequency = 44100;
  int channels = 1;
  std::string path;  // the sound file, when there is one
};

class AudioClip final : public Object {
 public:
  AudioClip(std::string name, AudioClipInfo info);

  // A clip of `length` seconds with nothing in it (tests, placeholders).
  static std::unique_ptr<AudioClip> CreateSilent(std::string name, double length);
  // A clip of `info`, heard as `samples` (none: silence).
  static std::unique_ptr<AudioClip> FromMetadata(
      std::string name, AudioClipInfo info, std::shared_ptr<const AudioSamples> samples = nullptr);
  // Decodes a WAV file's bytes; nullptr, with the reason logged, when they cannot be played.
  static std::unique_ptr<AudioClip> FromWav(std::string name, std::span<const std::uint8_t> file,
                                            const WavLimits& limits = {});
  // Reads and decodes a WAV file (at most the limit's bytes); the clip is named after the file.
  // nullptr, with the reason logged, when it cannot be read or played.
  static std::unique_ptr<AudioClip> LoadWav(const std::filesystem::path& path,
                                            const WavLimits& limits = {});

  std::string_view typeName() const override { return "AudioClip"; }

  double length() const { return _info.length; }
  int frequency() const { return _info.frequency; }
  int channels() const { return _info.channels; }
  const std::string& path() const { return _info.path; }
  // The decoded sound; null for a clip without samples.
  const std::shared_ptr<const AudioSamples>& samples() const { return _samples; }

 private:
  AudioClipInfo _info;
  std::shared_ptr<const AudioSamples> _samples;
};

}  // namespace engine
