/*
 * Reads and writes a texture's pixels in memory as single colours, blocks or raw bytes. Pixels lie
 * row by row, so a position becomes row * width + column, scaled by the bytes per pixel, and the
 * load and store helpers deal with the format. A block or array of the wrong extent is logged and
 * changes nothing, while SetPixel silently ignores positions outside. Raw data has its own byte
 * layout, which SetRawData and GetRawData convert in opposite directions.
 */
#include "engine/graphics/texture2d.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/graphics/render_texture.h"
#include "engine/log/log.h"
#include "graphics_state.h"
#include "pixel_bytes.h"

namespace engine {
namespace {

std::size_t PixelCount(const Texture& texture) {
  // Both sides are widened before multiplying, so the product is not computed in int.
  return static_cast<std::size_t>(texture.width()) * static_cast<std::size_t>(texture.height());
}

bool BlockInside(const Texture& texture, int x, int y, int width, int height) {
  // An empty block on the far edge still counts as inside: x = 8 with width 0 fits a texture 8
  // wide.
  return x >= 0 && y >= 0 && width >= 0 && height >= 0 && x + width <= texture.width() &&
         y + height <= texture.height();
}

}  // namespace

Texture2D::Texture2D(int width, int height, TextureFormat format, bool /*mipChain*/)
    : Texture({}, width, height, format) {
  // The base constructor only records the shape; this call allocates the cleared pixels.
  Reshape(width, height, format, true);
}

void Texture2D::Reinitialize(int width, int height, TextureFormat format) {
  // Old pixels are neither kept nor scaled, even when size and format stay the same.
  Reshape(width, height, format, true);
}

void Texture2D::SetPixel(int x, int y, Color color) {
  if (x < 0 || y < 0 || x >= width() || y >= height()) return;
  // In a texture 8 wide, pixel (3, 2) has index 2 * 8 + 3 = 19 and in a four-byte format starts at
  // byte 76.
  const std::size_t index =
      static_cast<std::size_t>(y) * static_cast<std::size_t>(width()) + static_cast<std::size_t>(x);
  StoreColorExact(
      mutableStorage().data() + index * static_cast<std::size_t>(BytesPerPixel(format())), format(),
      color);
}

void Texture2D::SetPixels(std::span<const Color> colors) {
  SetPixels(0, 0, width(), height(), colors);
}

void Texture2D::SetPixels(int x, int y, int blockWidth, int blockHeight,
                          std::span<const Color> colors) {
  if (!BlockInside(*this, x, y, blockWidth, blockHeight)) {
    Log::Error("Texture2D::SetPixels: the block lies outside the texture");
    return;
  }
  const std::size_t count =
      static_cast<std::size_t>(blockWidth) * static_cast<std::size_t>(blockHeight);
  // The loop below reads one colour per block pixel without further checks, so a shorter span
  // would be read past its end.
  if (colors.size() != count) {
    Log::Error("Texture2D::SetPixels: " + std::to_string(colors.size()) +
               " colours for a block of " + std::to_string(count) + " pixels");
    return;
  }
  const std::size_t size = static_cast<std::size_t>(BytesPerPixel(format()));
  std::uint8_t* bytes = mutableStorage().data();
  for (int row = 0; row < blockHeight; ++row) {
    for (int column = 0; column < blockWidth; ++column) {
      const std::size_t at = static_cast<std::size_t>(y + row) * static_cast<std::size_t>(width()) +
                             static_cast<std::size_t>(x + column);
      // The target is counted in the texture but the colour in the block: with a block 2 wide at
      // (5, 1) in a texture 8 wide, colour 3 goes to pixel 2 * 8 + 6 = 22.
      StoreColorExact(bytes + at * size, format(),
                      colors[static_cast<std::size_t>(row) * static_cast<std::size_t>(blockWidth) +
                             static_cast<std::size_t>(column)]);
    }
  }
}

void Texture2D::SetPixels32(std::span<const Color32> colors) {
  if (colors.size() != PixelCount(*this)) {
    Log::Error("Texture2D::SetPixels32: " + std::to_string(colors.size()) + " colours for " +
               std::to_string(PixelCount(*this)) + " pixels");
    return;
  }
  const std::size_t size = static_cast<std::size_t>(BytesPerPixel(format()));
  std::uint8_t* bytes = mutableStorage().data();
  for (std::size_t i = 0; i < colors.size(); ++i)
    StoreColor32(bytes + i * size, format(), colors[i]);
}

std::vector<Color> Texture2D::GetPixels() const { return GetPixels(0, 0, width(), height()); }

std::vector<Color> Texture2D::GetPixels(int x, int y, int blockWidth, int blockHeight) const {
  std::vector<Color> colors;
  if (!BlockInside(*this, x, y, blockWidth, blockHeight)) {
    Log::Error("Texture2D::GetPixels: the block lies outside the texture");
    // The caller gets an empty vector, which a valid block of zero size also gives.
    return colors;
  }
  colors.reserve(static_cast<std::size_t>(blockWidth) * static_cast<std::size_t>(blockHeight));
  const std::size_t size = static_cast<std::size_t>(BytesPerPixel(format()));
  const std::uint8_t* bytes = storage().data();
  for (int row = y; row < y + blockHeight; ++row) {
    for (int column = x; column < x + blockWidth; ++column) {
      const std::size_t at = static_cast<std::size_t>(row) * static_cast<std::size_t>(width()) +
                             static_cast<std::size_t>(column);
      colors.push_back(LoadColor(bytes + at * size, format()));
    }
  }
  return colors;
}

std::vector<Color32> Texture2D::GetPixels32() const {
  std::vector<Color32> colors(PixelCount(*this));
  const std::size_t size = static_cast<std::size_t>(BytesPerPixel(format()));
  const std::uint8_t* bytes = storage().data();
  for (std::size_t i = 0; i < colors.size(); ++i)
    colors[i] = LoadColor32(bytes + i * size, format());
  return colors;
}

bool Texture2D::SetRawData(std::span<const std::uint8_t> bytes) {
  const std::size_t pixels = PixelCount(*this);
  // RGB24 raw data is packed in 3 bytes per pixel although storage uses 4, so a 2 x 2 texture
  // takes 12 bytes and fills 16.
  const std::size_t perPixel =
      format() == TextureFormat::RGB24 ? 3 : static_cast<std::size_t>(BytesPerPixel(format()));
  if (bytes.size() != pixels * perPixel) {
    Log::Error("Texture2D::SetRawData: " + std::to_string(bytes.size()) + " bytes for " +
               std::to_string(pixels) + " pixels of " + std::to_string(perPixel) + " bytes");
    return false;
  }
  std::uint8_t* out = mutableStorage().data();
  for (std::size_t i = 0; i < pixels; ++i) {
    const std::uint8_t* in = bytes.data() + i * perPixel;
    switch (format()) {
      case TextureFormat::ARGB32:
        // Raw ARGB32 has alpha first, while StoreBytes takes red, green, blue, alpha.
        StoreBytes(out + i * 4, format(), in[1], in[2], in[3], in[0]);
        break;
      case TextureFormat::RGBA32:
        StoreBytes(out + i * 4, format(), in[0], in[1], in[2], in[3]);
        break;
      case TextureFormat::RGB24:
        // The input has no alpha, so the spare fourth byte is set to opaque.
        StoreBytes(out + i * 4, format(), in[0], in[1], in[2], 255);
        break;
      case TextureFormat::Alpha8:
      case TextureFormat::R8:
        // Single-channel formats have the same layout in raw data and storage, so the byte is
        // copied as it is.
        out[i] = in[0];
        break;
    }
  }
  return true;
}

// Undoes the reordering of SetRawData, so its result can be fed back to a texture of the same size
// and format.
std::vector<std::uint8_t> Texture2D::GetRawData() const {
  const std::size_t pixels = PixelCount(*this);
  const std::uint8_t* in = storage().data();
  std::vector<std::uint8_t> bytes;
  switch (format()) {
    case TextureFormat::ARGB32:
      bytes.resize(pixels * 4);
      for (std::size_t i = 0; i < pixels; ++i) {
        // Alpha moves from last to first: stored R, G, B, A leaves as A, R, G, B.
        bytes[i * 4] = in[i * 4 + 3];
        bytes[i * 4 + 1] = in[i * 4];
        bytes[i * 4 + 2] = in[i * 4 + 1];
        bytes[i * 4 + 3] = in[i * 4 + 2];
      }
      break;
    case TextureFormat::RGB24:
      bytes.resize(pixels * 3);
      for (std::size_t i = 0; i < pixels; ++i) {
        // The fourth stored byte is dropped, which brings the data back to 3 bytes per pixel.
        bytes[i * 3] = in[i * 4];
        bytes[i * 3 + 1] = in[i * 4 + 1];
        bytes[i * 3 + 2] = in[i * 4 + 2];
      }
      break;
    default:
      // The remaining formats are stored just as their raw data, so the bytes are copied whole.
      bytes.assign(storage().begin(), storage().end());
      break;
  }
  return bytes;
}

// Copies from the active render texture, or from the screen buffer when none is active. A rect
// whose width or height rounds to 0 or less copies nothing.
void Texture2D::ReadPixels(const Rect& source, int destX, int destY) {
  detail::GraphicsState& state = detail::Graphics();
  RenderTexture* from = RenderTexture::active();
  if (from == nullptr) from = &detail::ScreenBuffer(state);
  // Has to come before the storage pointer is taken below, since creating the source may allocate
  // its pixels.
  if (!from->IsCreated()) from->Create();
  // Whole pixels: the rect's corners rounded to the nearest pixel edge.
  const int sx = static_cast<int>(std::lround(source.x));
  const int sy = static_cast<int>(std::lround(source.y));
  const int w = static_cast<int>(std::lround(source.width));
  const int h = static_cast<int>(std::lround(source.height));
  const std::size_t fromSize = static_cast<std::size_t>(BytesPerPixel(from->format()));
  const std::size_t toSize = static_cast<std::size_t>(BytesPerPixel(format()));
  const std::uint8_t* in = from->storage().data();
  std::uint8_t* out = mutableStorage().data();
  for (int row = 0; row < h; ++row) {
    const int fy = sy + row;
    const int ty = destY + row;
    // Rows and columns are clipped against both textures, so an overhanging rect copies only the
    // shared part. Reading from x = -2 with width 5 to destX 0 skips two columns and writes 2 to
    // 4; columns 0 and 1 keep their old pixels.
    if (fy < 0 || fy >= from->height() || ty < 0 || ty >= height()) continue;
    for (int column = 0; column < w; ++column) {
      const int fx = sx + column;
      const int tx = destX + column;
      if (fx < 0 || fx >= from->width() || tx < 0 || tx >= width()) continue;
      // Going through Color32 lets the two textures have different formats.
      const Color32 c =
          LoadColor32(in + (static_cast<std::size_t>(fy) * static_cast<std::size_t>(from->width()) +
                            static_cast<std::size_t>(fx)) *
                               fromSize,
                      from->format());
      StoreColor32(out + (static_cast<std::size_t>(ty) * static_cast<std::size_t>(width()) +
                          static_cast<std::size_t>(tx)) *
                             toSize,
                   format(), c);
    }
  }
}

}  // namespace engine
