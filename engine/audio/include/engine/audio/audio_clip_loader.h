#pragma once

// Audio clips as content (catalog type "AudioClip"): *.clip.json metadata,
//   {"length": 2.35, "frequency": 44100, "channels": 1, "file"?: "hello.wav"}
// where "file" is the sound file beside it, or a bare *.wav, whose header gives the length. The
// clock needs only the length; the samples a sound device plays are decoded from the WAV (a clip
// whose sound cannot be decoded, or is not WAV, is silent, with a warning for a WAV that fails).
// The clip is named after its file.

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/reflect/type_builder.h"

namespace engine {

class TypeRegistry;

struct AudioClipMetadata {
  double length = 0.0;
  int frequency = 44100;
  int channels = 1;
  std::string file;

  static void Describe(TypeBuilder<AudioClipMetadata>& b);
};

// The format of a RIFF/WAVE file, from its header. Throws ContentError naming `fileName` when
// the bytes are not a WAV file it can read.
AudioClipInfo ReadWavHeader(std::span<const std::uint8_t> bytes, std::string_view fileName);

// The "AudioClip" loader (Audio::Install registers it).
void RegisterAudioClipLoader();

void RegisterEngineAudioTypes(TypeRegistry& registry);

}  // namespace engine
