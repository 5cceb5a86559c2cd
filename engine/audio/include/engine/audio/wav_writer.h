#pragma once

// Writes sound as a RIFF WAVE file of 16-bit integer PCM, the layout ReadWav reads back sample
// for sample: what the content tools write the clips they make in.

#include <cstdint>
#include <vector>

#include "engine/audio/audio_samples.h"

namespace engine {

// The whole file: a RIFF header, a "fmt " chunk and one "data" chunk. The samples must hold
// whole frames of 1 or 2 channels at 1 Hz or more (std::invalid_argument otherwise).
std::vector<std::uint8_t> EncodeWav(const AudioSamples& samples);

}  // namespace engine
