#pragma once

// Builds WAV files byte by byte for tests: a RIFF header, then the chunks in the order given.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace engine::testing {

struct WavFormat {
  std::uint16_t tag = 1;  // 1 PCM, 3 IEEE float
  std::uint16_t channels = 1;
  std::uint32_t frequency = 48000;
  std::uint16_t bits = 16;
  bool extensible = false;  // the tag goes in the extensible layout's sub-format
};

class WavBuilder {
 public:
  WavBuilder& Format(const WavFormat& format);
  WavBuilder& Data(std::span<const std::uint8_t> bytes);
  // A data chunk of 16-bit samples.
  WavBuilder& Data(std::span<const std::int16_t> samples);
  // Any chunk; an odd-sized one gets its pad byte.
  WavBuilder& Chunk(std::string_view id, std::span<const std::uint8_t> body);
  // Only the header of a data chunk that claims `declared` bytes, with `bytes` after it (as a
  // writer that streams leaves the file).
  WavBuilder& OpenData(std::uint32_t declared, std::span<const std::uint8_t> bytes);

  std::vector<std::uint8_t> Bytes() const;

 private:
  std::vector<std::uint8_t> _chunks;
};

// A whole mono or stereo 16-bit file.
std::vector<std::uint8_t> Pcm16Wav(std::span<const std::int16_t> samples, int channels = 1,
                                   std::uint32_t frequency = 48000);

}  // namespace engine::testing
