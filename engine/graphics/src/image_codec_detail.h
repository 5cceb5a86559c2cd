#pragma once

// The two codecs behind ImageCodec. Each decodes into a fresh buffer, so a failure leaves the
// caller's texture alone, and reports its reason in `error`.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine::detail {

struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // rows from the bottom, 4 bytes per pixel
};

// Whether a picture of this size may be decoded; the reason otherwise.
bool CheckDecodeSize(int width, int height, std::string& error);

bool DecodePng(std::span<const std::uint8_t> bytes, DecodedImage& out, std::string& error);
bool DecodeJpg(std::span<const std::uint8_t> bytes, DecodedImage& out, std::string& error);

// `pixels` holds rows from the bottom with `channels` bytes each (3 or 4).
bool EncodePngPixels(const std::uint8_t* pixels, int width, int height, int channels,
                     std::vector<std::uint8_t>& out, std::string& error);
bool EncodeJpgPixels(const std::uint8_t* pixels, int width, int height, int channels, int quality,
                     std::vector<std::uint8_t>& out, std::string& error);

}  // namespace engine::detail
