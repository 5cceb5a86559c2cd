/*
 * Assembles WAV files in memory. Each call appends a finished chunk to `_chunks`, and Bytes puts
 * the RIFF header in front, because only then is the total size known. Nothing reorders or checks
 * the chunks, so a test can also build unusual files.
 */
#include "engine/testing/wav_builder.h"

namespace engine::testing {
namespace {

// Low byte first, as RIFF needs: 0x1234 becomes 34 12. Higher bits are dropped.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  Put16(out, value & 0xFFFFu);
  Put16(out, value >> 16);
}

void PutId(std::vector<std::uint8_t>& out, std::string_view id) {
  out.insert(out.end(), id.begin(), id.end());
}

}  // namespace

WavBuilder& WavBuilder::Format(const WavFormat& format) {
  std::vector<std::uint8_t> body;
  // Bytes per frame over all channels: 16-bit stereo gives 2 * 2 = 4, and at 48000 Hz a byte rate
  // of 192000.
  const std::uint32_t block = format.channels * (format.bits / 8u);
  Put16(body, format.extensible ? 0xFFFEu : format.tag);
  Put16(body, format.channels);
  Put32(body, format.frequency);
  Put32(body, format.frequency * block);
  Put16(body, block);
  Put16(body, format.bits);
  if (format.extensible) {
    // 22 = 2 bytes of valid bits, 4 of channel mask and 16 of sub-format, the last being the tag
    // and the 14 bytes after it.
    Put16(body, 22);  // the extension's size
    Put16(body, format.bits);
    Put32(body, format.channels == 2 ? 3u : 4u);  // front left and right, or front centre
    Put16(body, format.tag);
    for (std::uint8_t byte :
         {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}) {
      body.push_back(byte);
    }
  }
  return Chunk("fmt ", body);
}

WavBuilder& WavBuilder::Data(std::span<const std::uint8_t> bytes) { return Chunk("data", bytes); }

WavBuilder& WavBuilder::Data(std::span<const std::int16_t> samples) {
  std::vector<std::uint8_t> body;
  // The cast keeps the two's complement bits, so -2 is stored as FE FF.
  for (std::int16_t sample : samples) Put16(body, static_cast<std::uint16_t>(sample));
  return Data(body);
}

WavBuilder& WavBuilder::Chunk(std::string_view id, std::span<const std::uint8_t> body) {
  PutId(_chunks, id);
  // The size leaves out the pad byte: a body of 3 bytes declares 3 and takes up 4.
  Put32(_chunks, static_cast<std::uint32_t>(body.size()));
  _chunks.insert(_chunks.end(), body.begin(), body.end());
  if (body.size() % 2 != 0) _chunks.push_back(0);
  return *this;
}

WavBuilder& WavBuilder::OpenData(std::uint32_t declared, std::span<const std::uint8_t> bytes) {
  PutId(_chunks, "data");
  // Written as given, whatever the length of `bytes`, and no pad byte follows.
  Put32(_chunks, declared);
  _chunks.insert(_chunks.end(), bytes.begin(), bytes.end());
  return *this;
}

std::vector<std::uint8_t> WavBuilder::Bytes() const {
  std::vector<std::uint8_t> file;
  PutId(file, "RIFF");
  // Counts "WAVE" and the chunks but not the 8 bytes before them. Two mono samples make chunks of
  // 24 + 12 = 36 bytes, so 40 is written here and the file has 48.
  Put32(file, static_cast<std::uint32_t>(4 + _chunks.size()));
  PutId(file, "WAVE");
  file.insert(file.end(), _chunks.begin(), _chunks.end());
  return file;
}

// Stereo samples must come interleaved, since they are written in the order given.
std::vector<std::uint8_t> Pcm16Wav(std::span<const std::int16_t> samples, int channels,
                                   std::uint32_t frequency) {
  WavFormat format;
  format.channels = static_cast<std::uint16_t>(channels);
  format.frequency = frequency;
  return WavBuilder().Format(format).Data(samples).Bytes();
}

}  // namespace engine::testing
