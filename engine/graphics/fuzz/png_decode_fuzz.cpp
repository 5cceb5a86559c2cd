// Arbitrary bytes as a PNG picture through ImageCodec::Decode (seeds: corpus/png_decode_fuzz/).
// Mutated chunks would almost all stop at their checksum, so the harness writes each chunk's
// CRC afresh before decoding: the decoder then meets the mutated data itself.

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "decode_checks.h"
#include "engine/loop/engine.h"
#include "engine/testing/fuzz/quiet_engine.h"

namespace {

std::uint32_t ReadBigEndian(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         std::uint32_t{p[3]};
}

void FixChunkChecksums(std::vector<std::uint8_t>& png) {
  std::size_t at = 8;
  while (at + 12 <= png.size()) {
    const std::uint32_t length = ReadBigEndian(png.data() + at);
    if (length > png.size() - at - 12) return;
    const std::uint8_t* typeAndData = png.data() + at + 4;
    const auto crc = static_cast<std::uint32_t>(
        crc32(crc32(0, nullptr, 0), typeAndData, static_cast<uInt>(length + 4)));
    std::uint8_t* out = png.data() + at + 8 + length;
    out[0] = static_cast<std::uint8_t>(crc >> 24);
    out[1] = static_cast<std::uint8_t>(crc >> 16);
    out[2] = static_cast<std::uint8_t>(crc >> 8);
    out[3] = static_cast<std::uint8_t>(crc);
    at += 12 + length;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Decoding makes textures, which are engine objects; no module is needed.
  [[maybe_unused]] static engine::Engine& engine = engine::fuzz::MakeQuietEngine();
  const std::span<const std::uint8_t> input(data, size);
  engine::fuzz::CheckDecode(input);  // as it is, checksums and all
  // Every input is also read as a PNG with sound checksums; the signature is put in front when
  // it is missing.
  static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> bytes(kSignature, kSignature + 8);
  bytes.insert(bytes.end(), input.begin() + (engine::ImageCodec::IsPng(input) ? 8 : 0),
               input.end());
  FixChunkChecksums(bytes);
  engine::fuzz::CheckDecode(bytes);
  return 0;
}
