/*
 * Converts between textures and PNG or JPG bytes, telling the formats apart by their leading
 * bytes. Decode checks the input size, picks a decoder and changes the texture only once decoding
 * has succeeded. Both encode methods go through Encoded, which brings the pixels to three or four
 * channels and passes them to the encoder it was given. Failures carry a reason, which is logged
 * unless the caller asked for the text.
 */
#include "engine/graphics/image_codec.h"

#include <algorithm>
#include <string>

#include "engine/graphics/texture2d.h"
#include "engine/log/log.h"
#include "image_codec_detail.h"

namespace engine {
namespace detail {

bool CheckDecodeSize(int width, int height, std::string& error) {
  // The side limits run first, so the casts below never see a negative number. The product is
  // taken in size_t because two int sides can overflow: 65536 x 65536 is already 2^32. The pixel
  // limit is separate from the side limit, since two allowed sides can still make too large an
  // area.
  if (width < 1 || height < 1 || width > ImageCodec::kMaxDecodedSide ||
      height > ImageCodec::kMaxDecodedSide ||
      static_cast<std::size_t>(width) * static_cast<std::size_t>(height) >
          ImageCodec::kMaxDecodedPixels) {
    error = "a picture of " + std::to_string(width) + " x " + std::to_string(height) +
            " pixels is beyond the limit of " + std::to_string(ImageCodec::kMaxDecodedSide) +
            " per side and " + std::to_string(ImageCodec::kMaxDecodedPixels) + " pixels";
    return false;
  }
  return true;
}

}  // namespace detail

namespace {

// The texture's pixels with 3 or 4 channels, as the encoders take them; rows from the bottom.
// Four-channel formats are used in place; the others are converted into `scratch`.
const std::uint8_t* EncoderPixels(const Texture& texture, std::vector<std::uint8_t>& scratch,
                                  int& channels) {
  // The result points into the texture or into `scratch`, so both must stay alive and unchanged
  // while the encoder reads it.
  const std::vector<std::uint8_t>& bytes = texture.storage();
  const std::size_t pixels =
      static_cast<std::size_t>(texture.width()) * static_cast<std::size_t>(texture.height());
  switch (texture.format()) {
    case TextureFormat::ARGB32:
    case TextureFormat::RGBA32:
      channels = 4;
      return bytes.data();
    // RGB24 is stored with four bytes a pixel, so the fourth is dropped while packing: pixel 2
    // moves from bytes 8 to 10 into bytes 6 to 8.
    case TextureFormat::RGB24:
      channels = 3;
      scratch.resize(pixels * 3);
      for (std::size_t i = 0; i < pixels; ++i) {
        scratch[i * 3] = bytes[i * 4];
        scratch[i * 3 + 1] = bytes[i * 4 + 1];
        scratch[i * 3 + 2] = bytes[i * 4 + 2];
      }
      return scratch.data();
    // Coverage goes into the alpha channel over black, since the other three bytes stay zero.
    case TextureFormat::Alpha8:
      channels = 4;
      scratch.assign(pixels * 4, 0);
      for (std::size_t i = 0; i < pixels; ++i) scratch[i * 4 + 3] = bytes[i];
      return scratch.data();
    // The single value becomes red, with green and blue left at zero.
    case TextureFormat::R8:
      channels = 3;
      scratch.assign(pixels * 3, 0);
      for (std::size_t i = 0; i < pixels; ++i) scratch[i * 3] = bytes[i];
      return scratch.data();
  }
  return nullptr;
}

std::string Described(const Texture& texture) {
  return texture.name().empty() ? std::string("a texture") : "texture '" + texture.name() + "'";
}

// The texture's pixels through `encode`; an empty file, with the reason logged, when the texture
// has no pixels or the encoder fails.
template <class Encode>
std::vector<std::uint8_t> Encoded(const Texture& texture, Encode&& encode) {
  std::vector<std::uint8_t> out;
  // A render texture that was never created has empty storage, and there is nothing to hand to an
  // encoder.
  if (texture.storage().empty()) {
    Log::Error("ImageCodec: " + Described(texture) + " has no pixels to encode");
    return out;
  }
  std::vector<std::uint8_t> scratch;
  int channels = 4;
  const std::uint8_t* pixels = EncoderPixels(texture, scratch, channels);
  std::string error;
  if (!encode(pixels, texture.width(), texture.height(), channels, out, error)) {
    Log::Error("ImageCodec: cannot encode " + Described(texture) + ": " + error);
  }
  return out;
}

}  // namespace

bool ImageCodec::IsPng(std::span<const std::uint8_t> bytes) {
  static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The length is tested first so that the comparison never reads past a short input; seven bytes
  // are simply not a PNG.
  return bytes.size() >= 8 && std::equal(kSignature, kSignature + 8, bytes.begin());
}

bool ImageCodec::IsJpg(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

bool ImageCodec::Decode(Texture2D& texture, std::span<const std::uint8_t> bytes) {
  std::string error;
  if (Decode(texture, bytes, error)) return true;
  Log::Error("ImageCodec: cannot decode into " + Described(texture) + ": " + error);
  return false;
}

bool ImageCodec::Decode(Texture2D& texture, std::span<const std::uint8_t> bytes,
                        std::string& error) {
  detail::DecodedImage image;
  bool decoded = false;
  // PNG keeps this format for its alpha; JPG has none and switches to RGB24 below. The pixels
  // arrive as four bytes each either way, which suits RGB24's storage too.
  TextureFormat format = TextureFormat::ARGB32;
  // Oversized input is turned away before any decoder sees it.
  if (bytes.size() > kMaxEncodedBytes) {
    error = std::to_string(bytes.size()) + " bytes is beyond the limit of " +
            std::to_string(kMaxEncodedBytes);
  } else if (IsPng(bytes)) {
    decoded = detail::DecodePng(bytes, image, error);
  } else if (IsJpg(bytes)) {
    decoded = detail::DecodeJpg(bytes, image, error);
    format = TextureFormat::RGB24;
  } else {
    error = "the bytes are neither a PNG nor a JPG picture";
  }
  // Returning here leaves the texture's old size, format and pixels in place.
  if (!decoded) return false;
  texture.Replace(image.width, image.height, format, std::move(image.rgba));
  return true;
}

std::vector<std::uint8_t> ImageCodec::EncodePng(const Texture& texture) {
  return Encoded(texture, [](const std::uint8_t* pixels, int width, int height, int channels,
                             std::vector<std::uint8_t>& out, std::string& error) {
    return detail::EncodePngPixels(pixels, width, height, channels, out, error);
  });
}

std::vector<std::uint8_t> ImageCodec::EncodeJpg(const Texture& texture, int quality) {
  return Encoded(texture, [quality](const std::uint8_t* pixels, int width, int height, int channels,
                                    std::vector<std::uint8_t>& out, std::string& error) {
    // Quality is held to 1 to 100, so 0 encodes as 1 and 250 as 100 instead of failing.
    return detail::EncodeJpgPixels(pixels, width, height, channels, std::clamp(quality, 1, 100),
                                   out, error);
  });
}

}  // namespace engine
