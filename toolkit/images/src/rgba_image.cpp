// Making images, pixel access and the conversions back to textures, files and arrays.
#include "toolkit/images/rgba_image.h"

#include <stdexcept>
#include <string>

#include "engine/core/object_store.h"
#include "engine/graphics/image_codec.h"
#include "engine/graphics/pixel_view.h"
#include "engine/graphics/texture2d.h"
#include "toolkit/images/image_errors.h"

namespace Zarn::Fx::Sprites {
namespace {

// Called from the constructor's initialiser list, so a bad size throws before memory for the
// pixels is asked for. A zero side passes and gives a count of 0.
std::size_t CheckedPixelCount(int width, int height) {
  const std::string size = std::to_string(width) + " x " + std::to_string(height);
  if (width < 0 || height < 0) throw std::out_of_range("an image of " + size + " cannot exist");
  // Both sides can pass alone and the area still fail: 16384 x 16384 is 268435456 pixels, above
  // the 67108864 allowed. The product is taken in 64 bits so that it cannot overflow before it is
  // compared.
  if (width > RGBAImage::kMaxSide || height > RGBAImage::kMaxSide ||
      std::int64_t{width} * height > RGBAImage::kMaxPixels) {
    throw std::out_of_range("an image of " + size + " is larger than allowed");
  }
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

}  // namespace

RGBAImage::RGBAImage(int width, int height)
    : _width(width), _height(height), _pixels(CheckedPixelCount(width, height)) {}

RGBAImage::RGBAImage(const engine::Texture& texture)
    : RGBAImage(texture.width(), texture.height()) {
  FillFromTexture(texture);
}

// The texture is a local, so it is freed on return and also when decoding or the size check
// throws.
RGBAImage::RGBAImage(std::span<const std::uint8_t> pngBytes) {
  // The codec sizes the texture to the picture, and leaves it alone when the bytes do not decode.
  engine::Texture2D decoded(2, 2, engine::TextureFormat::ARGB32, false);
  if (!engine::ImageCodec::Decode(decoded, pngBytes)) {
    throw ImageDecodeError("the " + std::to_string(pngBytes.size()) +
                           " bytes are not a PNG or JPG picture that can be decoded");
  }
  _width = decoded.width();
  _height = decoded.height();
  // A picture that decodes but exceeds this class's own limits throws std::out_of_range here, not
  // ImageDecodeError.
  _pixels.resize(CheckedPixelCount(_width, _height));
  FillFromTexture(decoded);
}

void RGBAImage::FillFromTexture(const engine::Texture& texture) {
  const engine::PixelView view = texture.pixels();
  // Both callers have sized the pixels already, so returning early leaves a full grid of clear
  // colours.
  if (view.empty()) return;
  std::size_t i = 0;
  for (int y = 0; y < _height; ++y) {
    // The running index follows the layout IndexOf uses, y * width + x, so the loops must stay row
    // by row with x inside.
    for (int x = 0; x < _width; ++x) _pixels[i++] = view.Texel(x, y);
  }
}

std::size_t RGBAImage::IndexOf(int x, int y) const {
  if (x < 0 || y < 0 || x >= _width || y >= _height) {
    throw std::out_of_range("pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                            ") is outside the " + std::to_string(_width) + " x " +
                            std::to_string(_height) + " image");
  }
  // In an image 3 wide, pixel (2, 1) is at 1 * 3 + 2 = 5.
  return static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) +
         static_cast<std::size_t>(x);
}

engine::Texture2D& RGBAImage::ToTexture() const {
  // Created in the object store so that it outlives this call, unlike the local textures of the
  // encoders.
  engine::Texture2D& texture = engine::ObjectStore::Create<engine::Texture2D>(
      _width, _height, engine::TextureFormat::ARGB32, false);
  texture.SetPixels(_pixels);
  return texture;
}

std::vector<std::uint8_t> RGBAImage::EncodeToPNG() const {
  engine::Texture2D texture(_width, _height, engine::TextureFormat::ARGB32, false);
  texture.SetPixels(_pixels);
  return engine::ImageCodec::EncodePng(texture);
}

std::vector<std::uint8_t> RGBAImage::EncodeToJPG(int quality) const {
  engine::Texture2D texture(_width, _height, engine::TextureFormat::ARGB32, false);
  texture.SetPixels(_pixels);
  return engine::ImageCodec::EncodeJpg(texture, quality);
}

std::vector<engine::Color32> RGBAImage::GetPixels32() const {
  std::vector<engine::Color32> colors;
  colors.reserve(_pixels.size());
  for (const engine::Color& color : _pixels) colors.emplace_back(color);
  return colors;
}

void RGBAImage::SquareAlphaFilter() {
  for (engine::Color& color : _pixels) {
    // Squares the transparency: 0.5 becomes 1 - 0.25 = 0.75, while 0 and 1 stay as they are.
    const float clear = 1.0f - color.a;
    color.a = 1.0f - clear * clear;
  }
}

}  // namespace Zarn::Fx::Sprites
