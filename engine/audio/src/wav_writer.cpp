/*
 * Encodes 16-bit samples as a WAV file in memory: a 44-byte header, then the samples, with numbers
 * written low byte first. EncodeWav checks its input before it writes and throws
 * std::invalid_argument for sound it cannot store.
 */
#include "engine/audio/wav_writer.h"

#include <limits>
#include <stdexcept>
#include <string_view>

namespace engine {
namespace {

void PutText(std::vector<std::uint8_t>& out, std::string_view text) {
  out.insert(out.end(), text.begin(), text.end());
}

void PutLittle(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

std::vector<std::uint8_t> EncodeWav(const AudioSamples& samples) {
  if ((samples.channels != 1 && samples.channels != 2) || samples.frequency < 1) {
    throw std::invalid_argument("EncodeWav: 1 or 2 channels at 1 Hz or more");
  }
  const auto channels = static_cast<std::uint32_t>(samples.channels);
  if (samples.interleaved.size() % channels != 0) {
    throw std::invalid_argument("EncodeWav: the samples do not make whole frames");
  }
  constexpr std::uint32_t kHeaderBytes = 44;
  // Two bytes a sample make this even, so the data chunk needs no pad byte.
  const std::size_t dataBytes = samples.interleaved.size() * 2;
  // The sizes in the header are 32-bit. Taking the header off the maximum avoids an overflow in
  // the sum.
  if (dataBytes > std::numeric_limits<std::uint32_t>::max() - kHeaderBytes) {
    throw std::invalid_argument("EncodeWav: more sound than a WAV file holds");
  }
  const auto frequency = static_cast<std::uint32_t>(samples.frequency);
  std::vector<std::uint8_t> out;
  out.reserve(kHeaderBytes + dataBytes);
  PutText(out, "RIFF");
  // Counts all that follows this field, so 100 mono samples give 36 + 200 = 236.
  PutLittle(out, static_cast<std::uint32_t>(kHeaderBytes - 8 + dataBytes), 4);
  PutText(out, "WAVE");
  PutText(out, "fmt ");
  PutLittle(out, 16, 4);
  PutLittle(out, 1, 2);  // integer PCM
  PutLittle(out, channels, 2);
  PutLittle(out, frequency, 4);
  PutLittle(out, frequency * channels * 2, 4);  // bytes a second
  PutLittle(out, channels * 2, 2);              // bytes a frame
  PutLittle(out, 16, 2);
  PutText(out, "data");
  PutLittle(out, static_cast<std::uint32_t>(dataBytes), 4);
  for (const std::int16_t sample : samples.interleaved) {
    // Negative samples go out in two's complement: -2 becomes FE FF.
    PutLittle(out, static_cast<std::uint16_t>(sample), 2);
  }
  return out;
}

}  // namespace engine
