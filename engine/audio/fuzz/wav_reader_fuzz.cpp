// Feeds arbitrary bytes to the WAV reader. Whatever the input it either refuses it with a reason
// or gives sound the mixer can play: mono or stereo, a rate in range, whole frames, no more
// samples than the limit allows nor than the file's bytes can hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "engine/audio/wav_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::WavLimits limits;
  limits.maxFileBytes = 1 << 20;
  limits.maxSamples = 1 << 18;
  std::string error;
  const auto samples = engine::ReadWav(std::span<const std::uint8_t>(data, size), error, limits);
  if (!samples) {
    if (error.empty()) std::abort();
    return 0;
  }
  const std::size_t count = samples->interleaved.size();
  if (samples->channels != 1 && samples->channels != 2) std::abort();
  if (samples->frequency < 1000 || samples->frequency > 192000) std::abort();
  if (count % static_cast<std::size_t>(samples->channels) != 0) std::abort();
  if (count > limits.maxSamples || count > size) std::abort();  // 8-bit samples: one byte each
  return 0;
}
