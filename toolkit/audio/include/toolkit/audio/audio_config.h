#pragma once

// The sound asset every configuration of the game names for a sound, and the settings authoring
// tools make such assets from. Both are configuration assets set in content.

#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Zarn::Audio {

class AudioConfig : public engine::Object {
 public:
  static constexpr std::string_view kTypeName = "Zarn.Audio.AudioConfig";
  static void Describe(engine::TypeBuilder<AudioConfig>& b);
  std::string_view typeName() const override { return kTypeName; }

  engine::Ref<engine::AudioClip> clip;
  float volume = 1.0f;
  // Empty: the player's default output.
  engine::Ref<engine::AudioMixerGroup> output;
  bool isLoop = false;
};

// Read only by authoring tools; nothing in the running game uses it.
class AudioCreationConfig : public engine::Object {
 public:
  static constexpr std::string_view kTypeName = "Zarn.Audio.AudioCreationConfig";
  static void Describe(engine::TypeBuilder<AudioCreationConfig>& b);
  std::string_view typeName() const override { return kTypeName; }

  engine::Ref<engine::AudioMixerGroup> output;
  std::string postFix;
  float volume = 1.0f;
  bool isLoop = false;
  bool ignoreFolder = false;
};

}  // namespace Zarn::Audio
