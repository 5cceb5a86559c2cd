/*
 * Makes audio clips from a bare length, from known metadata or from WAV data; a WAV that cannot be
 * read or decoded is logged and gives null. LoadWav reads a file under the size limit and hands
 * its bytes to FromWav, which decodes them. All of them go through the constructor, which repairs
 * unusable numbers.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/log/log.h"
#include "engine/platform/file.h"

namespace engine {

AudioClip::AudioClip(std::string name, AudioClipInfo info)
    : Object(std::move(name)), _info(std::move(info)) {
  // The clock needs a usable length, so NaN, infinity and negatives become 0: a length of -2 gives
  // a clip of 0 seconds.
  if (!std::isfinite(_info.length) || _info.length < 0.0) _info.length = 0.0;
  _info.frequency = std::max(1, _info.frequency);
  _info.channels = std::max(1, _info.channels);
}

std::unique_ptr<AudioClip> AudioClip::CreateSilent(std::string name, double length) {
  AudioClipInfo info;
  info.length = length;
  return std::make_unique<AudioClip>(std::move(name), std::move(info));
}

// The info is not compared with the samples; null samples give a clip that has a length but no
// sound.
std::unique_ptr<AudioClip> AudioClip::FromMetadata(std::string name, AudioClipInfo info,
                                                   std::shared_ptr<const AudioSamples> samples) {
  auto clip = std::make_unique<AudioClip>(std::move(name), std::move(info));
  clip->_samples = std::move(samples);
  return clip;
}

std::unique_ptr<AudioClip> AudioClip::FromWav(std::string name, std::span<const std::uint8_t> file,
                                              const WavLimits& limits) {
  std::string error;
  std::optional<AudioSamples> samples = ReadWav(file, error, limits);
  if (!samples) {
    Log::Error("AudioClip '" + name + "' cannot be played: " + error);
    return nullptr;
  }
  // Read out before the samples are moved into the clip below.
  AudioClipInfo info;
  info.length = samples->length();
  info.frequency = samples->frequency;
  info.channels = samples->channels;
  auto clip = std::make_unique<AudioClip>(std::move(name), std::move(info));
  clip->_samples = std::make_shared<const AudioSamples>(std::move(*samples));
  return clip;
}

std::unique_ptr<AudioClip> AudioClip::LoadWav(const std::filesystem::path& path,
                                              const WavLimits& limits) {
  Bytes bytes;
  try {
    FileReadOptions options;
    options.maxBytes = limits.maxFileBytes;
    bytes = File::ReadAllBytes(path, options);
  } catch (const FileError& error) {
    Log::Error("AudioClip file " + path.string() + " cannot be read: " + error.code().message());
    return nullptr;
  }
  std::unique_ptr<AudioClip> clip = FromWav(path.stem().string(), bytes, limits);
  // FromWav sees only bytes, so the path is filled in here.
  if (clip) clip->_info.path = path.string();
  return clip;
}

}  // namespace engine
