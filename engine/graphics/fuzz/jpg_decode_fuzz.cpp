// Arbitrary bytes as a JPG picture through ImageCodec::Decode (seeds: corpus/jpg_decode_fuzz/).

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "decode_checks.h"
#include "engine/loop/engine.h"
#include "engine/testing/fuzz/quiet_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Decoding makes textures, which are engine objects; no module is needed.
  [[maybe_unused]] static engine::Engine& engine = engine::fuzz::MakeQuietEngine();
  // Every input is read as a JPG: the start-of-image marker is put in front when it is missing.
  const std::span<const std::uint8_t> input(data, size);
  if (engine::ImageCodec::IsJpg(input)) {
    engine::fuzz::CheckDecode(input);
  } else {
    std::vector<std::uint8_t> bytes = {0xFF, 0xD8, 0xFF};
    bytes.insert(bytes.end(), input.begin(), input.end());
    engine::fuzz::CheckDecode(bytes);
  }
  return 0;
}
