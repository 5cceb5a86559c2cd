#pragma once

// What every decode must keep, whatever the bytes: a picture that decodes is within the limits,
// has exactly its pixels and encodes back to a PNG that decodes to the same pixels; bytes that
// do not decode leave the texture exactly as it was.

#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "engine/graphics/image_codec.h"
#include "engine/graphics/texture2d.h"

namespace engine::fuzz {

inline void CheckDecode(std::span<const std::uint8_t> bytes) {
  Texture2D texture(2, 2, TextureFormat::RGBA32);
  texture.SetPixel(1, 0, Color::magenta);
  const std::vector<Color32> before = texture.GetPixels32();
  if (!ImageCodec::Decode(texture, bytes)) {
    if (texture.width() != 2 || texture.height() != 2 ||
        texture.format() != TextureFormat::RGBA32 || texture.GetPixels32() != before) {
      std::abort();  // a failed decode changed the texture
    }
    return;
  }
  const std::size_t pixels =
      static_cast<std::size_t>(texture.width()) * static_cast<std::size_t>(texture.height());
  if (texture.width() > ImageCodec::kMaxDecodedSide ||
      texture.height() > ImageCodec::kMaxDecodedSide || pixels > ImageCodec::kMaxDecodedPixels ||
      texture.storage().size() != pixels * 4) {
    std::abort();
  }
  Texture2D again(1, 1);
  if (!ImageCodec::Decode(again, ImageCodec::EncodePng(texture)) ||
      again.GetPixels32() != texture.GetPixels32()) {
    std::abort();  // our own PNG of a decoded picture must come back unchanged
  }
}

}  // namespace engine::fuzz
