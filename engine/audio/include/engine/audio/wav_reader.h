#pragma once

// Reads RIFF WAVE files, the content's sound format: integer PCM of 8, 16, 24 or 32 bits and
// IEEE float of 32 or 64 bits, plain or in the extensible layout, mono or stereo, 1 kHz to
// 192 kHz. Samples become 16-bit. Chunks other than "fmt " and "data" are skipped; a data chunk
// that claims more than the file holds (as streamed writers leave it) is read as far as it goes,
// in whole frames.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/audio/audio_samples.h"

namespace engine {

struct WavLimits {
  // A larger file is refused unread.
  std::size_t maxFileBytes = std::size_t{64} << 20;
  // Decoded samples (frames x channels); 32 Mi is 64 MiB of sound, over six minutes of stereo.
  std::size_t maxSamples = std::size_t{32} << 20;
};

// The decoded sound, or nullopt with the reason in `error`.
std::optional<AudioSamples> ReadWav(std::span<const std::uint8_t> file, std::string& error,
                                    const WavLimits& limits = {});

}  // namespace engine
