/*
 * Holds a picture as one area number per pixel together with a colour per area, and builds
 * textures, sprites and palettes from them. The number in a pixel is the index of its area, and
 * the methods here depend on that. Textures and sprites made here are recorded, so that one call
 * can destroy them all. GetArea goes the other way, from a point on the sprite back to the area
 * under it.
 */
#include "toolkit/coloring/sprites/zarn_coloring.h"

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

#include "../picture_size.h"
#include "engine/core/destroy.h"
#include "engine/core/object_store.h"

namespace Zarn::Fx::Sprites::Coloring {
namespace {

// One area number per pixel byte.
constexpr std::size_t kMaxColors = 256;

}  // namespace

// The vector starts zeroed, so until SetImage is called all pixels belong to area 0. _width and
// _height must be declared before _pixels, since its size is computed from them.
ZarnColoring::ZarnColoring(std::string name)
    : engine::Object(std::move(name)),
      _pixels(Game::Coloring::Core::CheckedPictureBytes(_width, _height)) {}

// The checks come before the first assignment, so a picture they refuse leaves the old one intact.
// Textures and sprites made earlier hold copies and still show the old picture.
void ZarnColoring::SetImage(std::int32_t width, std::int32_t height,
                            std::span<const std::int32_t> pixels,
                            std::span<const engine::Color> colors) {
  const std::size_t count = Game::Coloring::Core::CheckedPictureBytes(width, height);
  if (colors.size() >= kMaxColors) {
    throw std::out_of_range(std::to_string(colors.size()) +
                            " colours cannot be numbered by a pixel byte (at most 255)");
  }
  if (pixels.size() != count) {
    throw std::out_of_range(std::to_string(pixels.size()) + " pixels for a picture of " +
                            std::to_string(width) + " x " + std::to_string(height));
  }
  _width = width;
  _height = height;
  _bpp = 8;
  _pixels.resize(count);
  for (std::size_t i = 0; i < count; ++i) _pixels[i] = static_cast<std::uint8_t>(pixels[i]);
  _areas.clear();
  for (std::size_t i = 0; i < colors.size(); ++i) {
    // The id equals the position in _areas, which lets a pixel byte index the list and lets an
    // area's id serve as its palette index.
    _areas.emplace_back(static_cast<std::int32_t>(i), colors[i]);
  }
}

std::vector<engine::Color32> ZarnColoring::AreaColors32() const {
  std::vector<engine::Color32> colors;
  colors.reserve(_areas.size());
  for (const ZarnColoringArea& area : _areas) colors.emplace_back(area.Color());
  return colors;
}

engine::Texture2D& ZarnColoring::RecordTexture(engine::Texture2D& texture) {
  _createdTextures.emplace_back(texture);
  return texture;
}

// The texture is recorded here too, so destroying the created assets takes it away from a palette
// that is still held.
Palette ZarnColoring::CreatePalette() {
  Palette palette(AreaColors32());
  RecordTexture(*palette.texture());
  return palette;
}

// Unlike the texture of CreatePalette, this one is filled once with the areas' own colours and has
// no Palette to change it, which suits a preview of the finished picture.
engine::Texture2D& ZarnColoring::CreatePaletteTexture() {
  const std::vector<engine::Color32> colors = AreaColors32();
  // Tested before the texture is created, so a throw leaves none behind.
  if (colors.size() > kMaxColors) {
    throw std::out_of_range(std::to_string(colors.size()) + " areas do not fit a palette of " +
                            std::to_string(kMaxColors));
  }
  engine::Texture2D& texture = engine::ObjectStore::Create<engine::Texture2D>(
      static_cast<int>(kMaxColors), 1, engine::TextureFormat::ARGB32, false);
  texture.SetFilterMode(engine::FilterMode::Point);
  for (std::size_t i = 0; i < colors.size(); ++i) {
    texture.SetPixel(static_cast<int>(i), 0, engine::Color(colors[i]));
  }
  return RecordTexture(texture);
}

// GetArea inverts the centre pivot and the 100 pixels per unit used here, so these numbers must
// change together.
engine::Sprite& ZarnColoring::SpriteOver(engine::Texture2D& texture) {
  engine::Sprite& sprite = engine::Sprite::Create(
      texture, engine::Rect(0, 0, static_cast<float>(_width), static_cast<float>(_height)),
      {0.5f, 0.5f}, 100.0f);
  _createdSprites.emplace_back(sprite);
  return sprite;
}

engine::Sprite& ZarnColoring::CreateCreateIndexedSprite() {
  engine::Texture2D& texture = engine::ObjectStore::Create<engine::Texture2D>(
      _width, _height, engine::TextureFormat::Alpha8, false);
  // Blending neighbouring numbers would yield the number of some other area, so the texture must
  // be sampled by point.
  texture.SetFilterMode(engine::FilterMode::Point);
  std::memcpy(texture.mutableStorage().data(), _pixels.data(), _pixels.size());
  return SpriteOver(RecordTexture(texture));
}

// Bakes the colours into the pixels, so the sprite needs no palette to be shown, but a later
// palette change does not reach it.
engine::Sprite& ZarnColoring::CreateFullColorSprite() {
  const std::vector<engine::Color32> colors = AreaColors32();
  std::vector<engine::Color32> pixels;
  pixels.reserve(_pixels.size());
  for (const std::uint8_t number : _pixels) {
    // A number without an area would index past the colours. The throw comes before the texture is
    // created.
    if (number >= colors.size()) {
      throw std::out_of_range("pixel number " + std::to_string(number) + " has no area (of " +
                              std::to_string(colors.size()) + ")");
    }
    pixels.push_back(colors[number]);
  }
  engine::Texture2D& texture = engine::ObjectStore::Create<engine::Texture2D>(
      _width, _height, engine::TextureFormat::ARGB32, false);
  texture.SetFilterMode(engine::FilterMode::Point);
  texture.SetPixels32(pixels);
  return SpriteOver(RecordTexture(texture));
}

// Emptying the lists makes a second call do nothing until new assets are made.
void ZarnColoring::DestroyCreatedAssets() {
  for (const auto& texture : _createdTextures) engine::Destroy(texture);
  for (const auto& sprite : _createdSprites) engine::Destroy(sprite);
  _createdTextures.clear();
  _createdSprites.clear();
}

void ZarnColoring::DestroyCreatedAssetsImmediate() {
  for (const auto& texture : _createdTextures) engine::DestroyNow(texture);
  for (const auto& sprite : _createdSprites) engine::DestroyNow(sprite);
  _createdTextures.clear();
  _createdSprites.clear();
}

// Turns sprite units into pixels and looks up the number there. In a 200 x 100 picture the point
// (0.5, -0.25) gives px = 50 + 100 = 150 and py = -25 + 50 = 25, so byte 25 * 200 + 150 = 5150 is
// read.
const ZarnColoringArea* ZarnColoring::GetArea(engine::Vec2 localSpritePoint) const {
  // The absolute value comes before the truncation: a point just left of the picture (or just
  // below it) reads the pixel next to the edge, as the pictures' taps were made to.
  const double px = std::trunc(
      std::fabs(static_cast<double>(localSpritePoint.x * 100.0f + static_cast<float>(_width / 2))));
  const double py = std::trunc(std::fabs(
      static_cast<double>(localSpritePoint.y * 100.0f + static_cast<float>(_height / 2))));
  // Written as a negated test so that a NaN coordinate is refused as well, and done in double
  // because converting an out-of-range value to an index is undefined.
  if (!(px >= 0.0 && px < _width && py >= 0.0 && py < _height)) return nullptr;
  const std::uint8_t number =
      _pixels[static_cast<std::size_t>(py) * static_cast<std::size_t>(_width) +
              static_cast<std::size_t>(px)];
  // Number 0 belongs to no area that can be picked, and a number past the list has no area to
  // return.
  if (number == 0 || number >= _areas.size()) return nullptr;
  return &_areas[number];
}

}  // namespace Zarn::Fx::Sprites::Coloring
