/*
 * Converts between PNG data and unpadded 8-bit pixel rows in memory through libpng's simplified
 * API, bottom row first on both sides. Decoding checks the header's size before allocating pixels,
 * and fills `out` only on success; a failed encode leaves its output empty.
 */
#include <png.h>

#include <cstring>

#include "image_codec_detail.h"

namespace engine::detail {

bool DecodePng(std::span<const std::uint8_t> bytes, DecodedImage& out, std::string& error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
    error = std::string("PNG header: ") + image.message;
    return false;
  }
  // Clamped while unsigned: a width of 0x80000000 is checked as 0x7FFFFFFF instead of turning
  // negative in the cast.
  if (!CheckDecodeSize(static_cast<int>(image.width > 0x7FFFFFFF ? 0x7FFFFFFF : image.width),
                       static_cast<int>(image.height > 0x7FFFFFFF ? 0x7FFFFFFF : image.height),
                       error)) {
    png_image_free(&image);
    return false;
  }
  // Must precede the size and stride macros, which derive four bytes per pixel from it; libpng
  // converts other layouts to match.
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  // A negative stride stores the bottom row first: the texture's row order.
  const auto stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
  if (png_image_finish_read(&image, nullptr, pixels.data(), stride, nullptr) == 0) {
    error = std::string("PNG data: ") + image.message;
    png_image_free(&image);
    return false;
  }
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.rgba = std::move(pixels);
  return true;
}

bool EncodePngPixels(const std::uint8_t* pixels, int width, int height, int channels,
                     std::vector<std::uint8_t>& out, std::string& error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  // Any count but 4 is read as three bytes per pixel, so 10 pixels give a stride of -30.
  image.format = channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  const auto stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
  // The worst case size up front, so the picture is compressed once.
  png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
  out.resize(size);
  if (png_image_write_to_memory(&image, out.data(), &size, 0, pixels, stride, nullptr) == 0) {
    error = std::string("PNG encoding: ") + image.message;
    out.clear();
    png_image_free(&image);
    return false;
  }
  // `size` went in as the capacity and came back as the bytes written.
  out.resize(size);
  return true;
}

}  // namespace engine::detail
