#pragma once

// A piece of sound. The headless engine needs only its length, taken from the clip's metadata;
// the samples belong to a real output, which reads them from the clip's file.

#include <memory>
#include <string>
#include <string_view>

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
  static std::unique_ptr<AudioClip> FromMetadata(std::string name, AudioClipInfo info);

  std::string_view typeName() const override { return "AudioClip"; }

  double length() const { return _info.length; }
  int frequency() const { return _info.frequency; }
  int channels() const { return _info.channels; }
  const std::string& path() const { return _info.path; }

 private:
  AudioClipInfo _info;
};

}  // namespace engine
