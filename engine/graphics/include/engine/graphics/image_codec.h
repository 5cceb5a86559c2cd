#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

class Texture;
class Texture2D;

// PNG (libpng) and JPG (TurboJPEG) pictures to and from textures. Files store the top row
// first; textures keep row 0 at the bottom, so rows are flipped both ways.
class ImageCodec {
 public:
  // Pictures larger than this are refused before any pixel is decoded.
  static constexpr int kMaxDecodedSide = 8192;
  static constexpr std::size_t kMaxDecodedPixels = std::size_t{4096} * 4096;
  static constexpr std::size_t kMaxEncodedBytes = std::size_t{64} << 20;

  // Decodes PNG or JPG bytes into the texture, which takes the picture's size and the format
  // ARGB32 (PNG) or RGB24 (JPG). Bytes that are not a whole PNG or JPG picture within the limits
  // return false with the reason logged, and leave the texture as it was.
  static bool Decode(Texture2D& texture, std::span<const std::uint8_t> bytes);
  // The same, with the reason in `error` instead of the log.
  static bool Decode(Texture2D& texture, std::span<const std::uint8_t> bytes, std::string& error);

  // The texture as a PNG: RGB for RGB24, RGBA otherwise (Alpha8 as black with its alpha, R8 as
  // red). Empty, with a logged error, when encoding fails.
  static std::vector<std::uint8_t> EncodePng(const Texture& texture);
  // The texture as a baseline JPG of that quality (1 to 100, clamped), 4:2:0; alpha is dropped.
  static std::vector<std::uint8_t> EncodeJpg(const Texture& texture, int quality = 75);

  static bool IsPng(std::span<const std::uint8_t> bytes);
  static bool IsJpg(std::span<const std::uint8_t> bytes);
};

}  // namespace engine
