#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

AudioClip::AudioClip(std::string name, AudioClipInfo info)
    : Object(std::move(name)), info_(std::move(info)) {
  if (!std::isfinite(info_.length) || info_.length < 0.0) info_.length = 0.0;
  info_.frequency = std::max(1, info_.frequency);
  info_.channels = std::max(1, info_.channels);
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
