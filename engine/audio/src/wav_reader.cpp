/*
 * Decodes a WAV file held in memory into interleaved 16-bit samples. ReadWav walks the chunks
 * until it has one format and one data chunk, in either order, and ReadFormat vets the format
 * before anything is divided or indexed by it. DecodeSample then converts the samples one by one.
 * A refused file gives nullopt, with the reason in the error string.
 */
#include "engine/audio/wav_reader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string_view>

namespace engine {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// The tail every extensible sub-format shares; its first two bytes are the plain format tag.
constexpr std::array<std::uint8_t, 14> kSubFormatTail = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                         0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
constexpr std::uint32_t kMinFrequency = 1000;
constexpr std::uint32_t kMaxFrequency = 192000;

// Builds the value byte by byte, low byte first, so neither the host's byte order nor alignment
// matters: 0x10 0x27 reads as 10000.
std::uint16_t U16(const std::uint8_t* at) {
  return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}

std::uint32_t U32(const std::uint8_t* at) {
  // The casts come before the shifts so that a top byte of 0x80 or more does not shift into the
  // sign of an int.
  return static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
         (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

// The caller must have four readable bytes at this place, and the id must be four characters long,
// which is why "fmt " carries a space.
bool IdIs(const std::uint8_t* at, std::string_view id) {
  return std::memcmp(at, id.data(), 4) == 0;
}

struct Format {
  std::uint16_t tag = 0;  // PCM or float, once the extensible layout is unwrapped
  std::uint16_t channels = 0;
  std::uint32_t frequency = 0;
  // Bytes in one frame, that is, one sample for each channel.
  std::uint16_t blockAlign = 0;
  std::uint16_t bits = 0;  // the container's bits per sample
};

std::optional<Format> ReadFormat(std::span<const std::uint8_t> chunk, std::string& error) {
  if (chunk.size() < 16) {
    error = "the fmt chunk is too short";
    return std::nullopt;
  }
  Format format;
  format.tag = U16(&chunk[0]);
  format.channels = U16(&chunk[2]);
  format.frequency = U32(&chunk[4]);
  format.blockAlign = U16(&chunk[12]);
  format.bits = U16(&chunk[14]);
  if (format.tag == kFormatExtensible) {
    // The sub-format fills bytes 24 to 39: two for the tag, fourteen for the shared tail. The size
    // test must come first, as the comparison reads up to byte 39.
    if (chunk.size() < 40 ||
        !std::equal(kSubFormatTail.begin(), kSubFormatTail.end(), chunk.begin() + 26)) {
      error = "the extensible fmt chunk has no known sub-format";
      return std::nullopt;
    }
    format.tag = U16(&chunk[24]);
  }

  // Tests the unwrapped tag, so an extensible file meets the same rules as a plain one.
  const bool pcm = format.tag == kFormatPcm && (format.bits == 8 || format.bits == 16 ||
                                                format.bits == 24 || format.bits == 32);
  const bool floating = format.tag == kFormatFloat && (format.bits == 32 || format.bits == 64);
  if (!pcm && !floating) {
    error = "unsupported sample format (tag " + std::to_string(format.tag) + ", " +
            std::to_string(format.bits) + " bits)";
    return std::nullopt;
  }
  if (format.channels != 1 && format.channels != 2) {
    error =
        "unsupported channel count " + std::to_string(format.channels) + " (mono or stereo only)";
    return std::nullopt;
  }
  if (format.frequency < kMinFrequency || format.frequency > kMaxFrequency) {
    error = "unsupported sample rate " + std::to_string(format.frequency) + " Hz";
    return std::nullopt;
  }
  // Stereo at 24 bits must give 2 * 3 = 6. As channels and bits have passed by now, an accepted
  // block size lies between 1 and 16, and ReadWav can divide by it.
  if (format.blockAlign != format.channels * (format.bits / 8)) {
    error = "the block size " + std::to_string(format.blockAlign) +
            " does not match the channels and sample size";
    return std::nullopt;
  }
  return format;
}

std::int16_t FromFloat(double value) {
  // Clamping would let NaN through, and lround has no defined result for it.
  if (!(value == value)) return 0;  // NaN
  // Full scale is symmetric: 1.0 gives 32767 and -1.0 gives -32767. Values beyond that are clipped
  // instead of wrapping round.
  return static_cast<std::int16_t>(std::lround(std::clamp(value, -1.0, 1.0) * 32767.0));
}

// Needs bits / 8 readable bytes at the given place and a format that ReadFormat accepted, since
// the last case takes whatever is left as 32-bit. Wider integers are cut to their top 16 bits, not
// rounded.
std::int16_t DecodeSample(const std::uint8_t* at, const Format& format) {
  if (format.tag == kFormatFloat) {
    if (format.bits == 32) {
      float value;
      const std::uint32_t raw = U32(at);
      std::memcpy(&value, &raw, sizeof value);
      return FromFloat(value);
    }
    double value;
    const std::uint64_t raw = U32(at) | (static_cast<std::uint64_t>(U32(at + 4)) << 32);
    std::memcpy(&value, &raw, sizeof value);
    return FromFloat(value);
  }
  switch (format.bits) {
    case 8:
      // Silence at 128 becomes 0, while 0 becomes -32768 and 255 becomes 32512.
      return static_cast<std::int16_t>((at[0] - 128) * 256);  // 8-bit WAV is unsigned
    case 16:
      return static_cast<std::int16_t>(U16(at));
    case 24:
      return static_cast<std::int16_t>(U16(at + 1));  // the upper two of three bytes
    default:
      return static_cast<std::int16_t>(U16(at + 2));  // the upper two of four bytes
  }
}

}  // namespace

std::optional<AudioSamples> ReadWav(std::span<const std::uint8_t> file, std::string& error,
                                    const WavLimits& limits) {
  if (file.size() > limits.maxFileBytes) {
    error =
        "the file is larger than the limit of " + std::to_string(limits.maxFileBytes) + " bytes";
    return std::nullopt;
  }
  if (file.size() < 12 || !IdIs(&file[0], "RIFF") || !IdIs(&file[8], "WAVE")) {
    error = "not a RIFF WAVE file";
    return std::nullopt;
  }

  std::optional<Format> format;
  std::span<const std::uint8_t> data;
  bool haveData = false;
  // The RIFF size is not trusted: the walk goes to the end of the bytes there are.
  std::size_t at = 12;
  // The subtraction cannot wrap, because the walk never moves past the end of the file. It stops
  // as soon as both chunks are found, so later ones are not looked at.
  while (file.size() - at >= 8 && !(format && haveData)) {
    const std::uint8_t* header = &file[at];
    const std::size_t declared = U32(header + 4);
    const std::size_t body = at + 8;
    const std::size_t available = file.size() - body;
    if (IdIs(header, "fmt ") && !format) {
      if (declared > available) {
        error = "the fmt chunk is cut short";
        return std::nullopt;
      }
      format = ReadFormat(file.subspan(body, declared), error);
      if (!format) return std::nullopt;
    } else if (IdIs(header, "data") && !haveData) {
      // A data chunk that claims more than the file holds is cut to what is there, whereas a short
      // fmt chunk is an error.
      data = file.subspan(body, std::min(declared, available));
      haveData = true;
    }
    // Going on only when declared is less than available also leaves room for the pad byte added
    // next.
    if (declared >= available) break;        // nothing can follow a chunk that reaches the end
    at = body + declared + (declared & 1u);  // chunks are padded to an even size
  }
  if (!format) {
    error = "no fmt chunk";
    return std::nullopt;
  }
  if (!haveData) {
    error = "no data chunk";
    return std::nullopt;
  }

  // A partial frame at the end is dropped: 10 bytes with 4-byte frames make 2 frames.
  const std::size_t frames = data.size() / format->blockAlign;
  // The limit counts samples over all channels. Dividing it avoids a product that could overflow,
  // and the test comes before the buffer is allocated.
  if (frames > limits.maxSamples / format->channels) {
    error =
        "the sound is longer than the limit of " + std::to_string(limits.maxSamples) + " samples";
    return std::nullopt;
  }

  AudioSamples samples;
  samples.frequency = static_cast<int>(format->frequency);
  samples.channels = format->channels;
  samples.interleaved.resize(frames * format->channels);
  const std::size_t sampleBytes = format->bits / 8u;
  for (std::size_t i = 0; i < samples.interleaved.size(); ++i) {
    // Stays inside the data, as sampleBytes times channels equals the block size that gave the
    // frame count.
    samples.interleaved[i] = DecodeSample(&data[i * sampleBytes], *format);
  }
  return samples;
}

}  // namespace engine
