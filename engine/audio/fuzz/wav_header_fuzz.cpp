// Feeds arbitrary bytes to the clip loader's WAV header reader (ReadWavHeader), which gives a
// clip its length on the clock. Whatever the input it is refused with a ContentError naming the
// file, or it gives channels, a positive rate and a finite length that the bytes after the
// header can hold at the file's byte rate. A file that the decoder also plays must be read alike:
// the same channels and rate and, where the byte rate agrees with the rate and block size, the
// length of the sound that plays, to within a frame.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/assets/content_error.h"
#include "engine/audio/audio_clip_loader.h"
#include "engine/audio/wav_reader.h"
#include "engine/testing/fuzz/checks.h"

namespace {

using engine::fuzz::Require;

constexpr std::size_t kMaxInput = 1 << 16;

std::uint32_t Read32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
         static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// The byte rate and block size of the first format chunk, as the decoder reads it; zero when
// there is none whole.
struct Rates {
  std::uint32_t byteRate = 0;
  std::uint32_t blockAlign = 0;
};
Rates FirstFormatRates(std::span<const std::uint8_t> bytes) {
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const std::uint32_t size = Read32(bytes, at + 4);
    if (size > bytes.size() - at - 8) break;
    if (std::string_view(reinterpret_cast<const char*>(&bytes[at]), 4) == "fmt " && size >= 16) {
      return {Read32(bytes, at + 16),
              static_cast<std::uint32_t>(bytes[at + 20] | bytes[at + 21] << 8)};
    }
    at += 8 + static_cast<std::size_t>(size) + (size & 1u);
  }
  return {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kMaxInput) return 0;
  const std::span<const std::uint8_t> bytes(data, size);
  engine::AudioClipInfo info;
  try {
    info = engine::ReadWavHeader(bytes, "voice/clip.wav");
  } catch (const engine::ContentError& error) {
    Require(std::string_view(error.what()).starts_with("voice/clip.wav: not a WAV file"));
    return 0;
  }
  Require(info.channels >= 1 && info.frequency >= 1);
  Require(std::isfinite(info.length) && info.length >= 0.0);
  // The length holds no more bytes than the file has.
  const Rates rates = FirstFormatRates(bytes);
  Require(info.length * rates.byteRate <= static_cast<double>(size) + 1e-6);

  std::string error;
  const auto decoded = engine::ReadWav(bytes, error);
  if (!decoded) return 0;
  Require(info.channels == decoded->channels && info.frequency == decoded->frequency);
  if (rates.byteRate == static_cast<std::uint64_t>(decoded->frequency) * rates.blockAlign) {
    const double frames = static_cast<double>(decoded->interleaved.size() / decoded->channels);
    Require(std::abs(info.length * decoded->frequency - frames) <= 1.0 + 1e-6);
  }
  return 0;
}
