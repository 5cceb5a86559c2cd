/*
 * Holds a texture's size, format and pixel bytes. The constructor only records the shape; Reshape
 * then allocates cleared storage, TakePixels adopts a finished buffer, and ReleaseStorage drops
 * the bytes but keeps the shape. Each of these three raises _version, so a changed number tells a
 * reader that the storage was replaced.
 */
#include "engine/graphics/texture.h"

#include <stdexcept>
#include <string>

namespace engine {

Texture::Texture(std::string name, int width, int height, TextureFormat format)
    : Object(std::move(name)), _width(width), _height(height), _format(format) {
  CheckSize(width, height);
}

void Texture::CheckSize(int width, int height) {
  if (width < 1 || height < 1 || width > kMaxTextureSize || height > kMaxTextureSize) {
    throw std::invalid_argument("texture size " + std::to_string(width) + " x " +
                                std::to_string(height) + " is outside 1 .. " +
                                std::to_string(kMaxTextureSize));
  }
}

void Texture::Reshape(int width, int height, TextureFormat format, bool allocate) {
  // Checked before any field changes, so a throw leaves the texture as it was.
  CheckSize(width, height);
  _width = width;
  _height = height;
  _format = format;
  _bytes.clear();
  if (allocate) {
    _bytes.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                      static_cast<std::size_t>(BytesPerPixel(format)),
                  0);
    if (format == TextureFormat::RGB24) {
      // RGB24 takes four bytes per pixel in storage, and the fourth, alpha, starts opaque.
      for (std::size_t i = 3; i < _bytes.size(); i += 4) _bytes[i] = 255;
    }
  }
  // clear keeps the old capacity, so this asks for the unused memory back.
  _bytes.shrink_to_fit();
  ++_version;
}

void Texture::TakePixels(int width, int height, TextureFormat format,
                         std::vector<std::uint8_t> bytes) {
  CheckSize(width, height);
  const std::size_t expected = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                               static_cast<std::size_t>(BytesPerPixel(format));
  if (bytes.size() != expected) throw std::invalid_argument("pixel buffer of the wrong size");
  _width = width;
  _height = height;
  _format = format;
  _bytes = std::move(bytes);
  ++_version;
}

void Texture::ReleaseStorage() {
  // Swapping with an empty vector gives up the memory, which clear would keep.
  std::vector<std::uint8_t>().swap(_bytes);
  ++_version;
}

}  // namespace engine
