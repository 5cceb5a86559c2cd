#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

AudioClip::AudioClip(std::string name, AudioClipInfo info)
    : Object(std::move(name)), _info(std::move(info)) {
  if (!std::isfinite(_info.length) || _info.length < 0.0) _info.length = 0.0;
  _info.frequency = std::max(1, _info.frequency);
  _info.channels = std::max(1, _info.channels);
}

std::unique_ptr<AudioClip> AudioClip::CreateSilent(std::string name, double length) {
  AudioClipInfo info;
  info.length = length;
  return std::make_unique<AudioClip>(std::move(name), std::move(info));
}

std::unique_ptr<AudioClip> AudioClip::FromMetadata(std::string name, AudioClipInfo info) {
  return std::make_unique<AudioClip>(std::move(name), std::move(info));
}

}  // namespace engine
