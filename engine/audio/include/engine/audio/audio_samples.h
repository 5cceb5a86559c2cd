#pragma once

// Decoded sound: 16-bit samples, interleaved when there are two channels. Immutable once made, so
// a clip and the mixer playing it can share one copy.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

struct AudioSamples {
  int frequency = 44100;  // frames a second
  int channels = 1;       // 1 or 2
  std::vector<std::int16_t> interleaved;

  std::size_t frames() const {
    return channels > 0 ? interleaved.size() / static_cast<std::size_t>(channels) : 0;
  }
  // Seconds.
  double length() const { return frequency > 0 ? static_cast<double>(frames()) / frequency : 0.0; }
};

}  // namespace engine
