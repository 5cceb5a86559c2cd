// Palette pictures as textures and as PNG or JPG files.
#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>
#include <string>

#include "engine/core/object_store.h"
#include "engine/graphics/image_codec.h"
#include "engine/graphics/texture2d.h"
#include "toolkit/coloring/rgba_palette_image.h"

namespace Zarn::Game::Coloring::Core {
namespace {

// Textures have at least one pixel.
void CheckHasPixels(std::int32_t width, std::int32_t height) {
  if (width == 0 || height == 0) {
    throw std::out_of_range("a picture of " + std::to_string(width) + " x " +
                            std::to_string(height) + " pixels has no texture");
  }
}

}  // namespace

// Finding the highest byte first leaves a single comparison: with 4 colours a highest byte of 3
// passes and 4 throws. A picture without pixels passes even with an empty palette.
void RGBAPaletteImage::CheckPixelsInPalette() const {
  std::uint8_t highest = 0;
  for (const std::uint8_t pixel : _pixels) highest = std::max(highest, pixel);
  if (!_pixels.empty() && highest >= _palette.size()) {
    throw std::out_of_range("pixel byte " + std::to_string(highest) +
                            " is outside the palette of " + std::to_string(_palette.size()));
  }
}

// Callers run CheckPixelsInPalette first, since a byte beyond the palette would otherwise be drawn
// from a zeroed table entry. The texture must have been created with this picture's width and
// height.
void RGBAPaletteImage::FillColorTexture(engine::Texture2D& texture) const {
  // The texture keeps RGBA bytes whatever its format: one 4-byte copy per pixel from a table of
  // the palette's colours.
  std::array<std::array<std::uint8_t, 4>, 256> table{};
  // The table has an entry for each possible byte, so the lookup below needs no bounds check;
  // palette colours past 256 cannot be reached by a pixel and are left out.
  for (std::size_t i = 0; i < _palette.size() && i < table.size(); ++i) {
    const engine::Color32 color = _palette[i].ToColor32();
    table[i] = {color.r, color.g, color.b, color.a};
  }
  std::uint8_t* out = texture.mutableStorage().data();
  for (const std::uint8_t pixel : _pixels) {
    std::memcpy(out, table[pixel].data(), 4);
    out += 4;
  }
}

// Both checks run before the texture is created, so a throw from them leaves no texture behind in
// the object store. The caller has to destroy the returned texture, as RLESprite does.
engine::Texture2D& RGBAPaletteImage::ToTexture() const {
  CheckPixelsInPalette();
  CheckHasPixels(_width, _height);
  engine::Texture2D& texture = engine::ObjectStore::Create<engine::Texture2D>(
      _width, _height, engine::TextureFormat::ARGB32, false);
  texture.SetWrapMode(engine::TextureWrapMode::Clamp);
  FillColorTexture(texture);
  return texture;
}

engine::Texture2D& RGBAPaletteImage::ToIndexedTexture() const {
  CheckHasPixels(_width, _height);
  engine::Texture2D& texture = engine::ObjectStore::Create<engine::Texture2D>(
      _width, _height, engine::TextureFormat::Alpha8, false);
  // The bytes are numbers, not shades: smooth filtering between 2 and 8 would give 5, an unrelated
  // palette entry. They are copied without a colour lookup, so the palette is not checked here.
  texture.SetFilterMode(engine::FilterMode::Point);
  texture.SetWrapMode(engine::TextureWrapMode::Clamp);
  std::memcpy(texture.mutableStorage().data(), _pixels.data(), _pixels.size());
  return texture;
}

std::vector<std::uint8_t> RGBAPaletteImage::EncodeToPNG() const {
  CheckPixelsInPalette();
  CheckHasPixels(_width, _height);
  // A local texture is enough, because it is needed only until the encoder has returned its bytes.
  engine::Texture2D texture(_width, _height, engine::TextureFormat::ARGB32, false);
  FillColorTexture(texture);
  return engine::ImageCodec::EncodePng(texture);
}

// Takes the same path as EncodeToPNG, but JPG has no alpha channel, so the palette's transparency
// is not kept.
std::vector<std::uint8_t> RGBAPaletteImage::EncodeToJPG(int quality) const {
  CheckPixelsInPalette();
  CheckHasPixels(_width, _height);
  engine::Texture2D texture(_width, _height, engine::TextureFormat::ARGB32, false);
  FillColorTexture(texture);
  return engine::ImageCodec::EncodeJpg(texture, quality);
}

}  // namespace Zarn::Game::Coloring::Core
