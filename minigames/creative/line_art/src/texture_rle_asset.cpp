/*
 * Expands a stored picture into one value per pixel and builds alpha textures from the result.
 * Each create call starts with DecodeValues and gives up if that fails, before a texture exists.
 * The outline is computed straight from the values, whereas region ids and the mask come from the
 * pixels that RegionPixels labels and expands.
 */
#include "minigames/creative/line_art/texture_rle_asset.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/object_store.h"
#include "engine/graphics/texture2d.h"
#include "engine/log/log.h"
#include "engine/math/color.h"
#include "minigames/creative/line_art/line_art_steps.h"
#include "shell/debugging/debugging_controller.h"

namespace TuffinWickley::Minigames::Coloring {

namespace {

using engine::Color32;

// Each side is widened before multiplying, but a negative one would turn into a huge count, so the
// sides must have been checked first.
std::size_t PixelCount(std::int32_t width, std::int32_t height) {
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

// An alpha texture holding `alpha`, its pixels written before its one upload.
engine::Texture2D& AlphaTexture(std::string_view name, std::int32_t width, std::int32_t height,
                                std::span<const std::uint8_t> alpha) {
  auto& texture = engine::ObjectStore::Create<engine::Texture2D>(
      width, height, engine::TextureFormat::Alpha8, false);
  texture.SetName(std::string(name));
  // The length comes from `alpha`, not from the texture, so callers pass exactly width * height
  // bytes, one per Alpha8 pixel.
  std::memcpy(texture.mutableStorage().data(), alpha.data(), alpha.size());
  texture.Apply();
  return texture;
}

// The outline's alpha per pixel.
std::vector<std::uint8_t> OutlineAlpha(std::span<const std::uint8_t> values, std::int32_t bpp) {
  std::vector<std::uint8_t> outline(values.size());
  LineArt::Convert(values, bpp, outline);
  return outline;
}

// The labelled and expanded pixels: each pixel's region id is its alpha.
std::vector<Color32> RegionPixels(std::span<const std::uint8_t> values, std::int32_t width,
                                  std::int32_t height, std::int32_t bpp) {
  std::vector<Color32> pixels(values.size());
  // The map is a view of `pixels`, so both steps below write into the vector that is returned.
  const DataMap2D<Color32> map(pixels, width, height);
  const int regions = LineArt::ConvertFills(values, bpp, map);
  Debugging::DebuggingController::Log("Fill texture number of colors(shapes): " +
                                      std::to_string(regions));
  // This has to follow ConvertFills, as it reads the green ids set there. Those ids are 255, 251,
  // 247 and so on, never 0, which is why a green of 0 can stand for ink.
  LineArt::ExpandFillAreas(map);
  return pixels;
}

std::vector<std::uint8_t> RegionIds(std::span<const Color32> pixels) {
  std::vector<std::uint8_t> ids(pixels.size());
  std::transform(pixels.begin(), pixels.end(), ids.begin(),
                 [](const Color32& pixel) { return pixel.a; });
  return ids;
}

}  // namespace

// Copies the bytes, so the caller's buffer need not outlive the call. Nothing is validated here;
// unusable fields show up when a create call decodes them.
void TextureRLEAsset::Initialize(std::int32_t width, std::int32_t height, std::int32_t bpp,
                                 std::span<const std::uint8_t> data) {
  _width = width;
  _height = height;
  _bpp = bpp;
  _data.resize(data.size());
  std::transform(data.begin(), data.end(), _data.begin(),
                 [](std::uint8_t byte) { return std::byte{byte}; });
}

// The view points into `_data`, so a later Initialize can invalidate it.
std::span<const std::uint8_t> TextureRLEAsset::Data() const {
  return {reinterpret_cast<const std::uint8_t*>(_data.data()), _data.size()};
}

std::optional<std::vector<std::uint8_t>> TextureRLEAsset::DecodeValues() const {
  try {
    // Runs before PixelCount so that only positive, bounded sides reach the multiplication and the
    // allocation in Decompress.
    LineArt::CheckPicture(_width, _height, _bpp);
    return LineArt::Decompress(Data(), PixelCount(_width, _height));
  } catch (const LineArt::LineArtError& error) {
    engine::Log::Error("TextureRLEAsset '" + name() + "': " + error.what() +
                       "; no texture is made");
    return std::nullopt;
  }
}

std::optional<ColoringTextures> TextureRLEAsset::CreateColoringTextures() const {
  const std::optional<std::vector<std::uint8_t>> values = DecodeValues();
  if (!values) return std::nullopt;
  const std::vector<std::uint8_t> outline = OutlineAlpha(*values, _bpp);
  const std::vector<std::uint8_t> ids = RegionIds(RegionPixels(*values, _width, _height, _bpp));
  ColoringTextures textures;
  textures.outline = &AlphaTexture("OutlineTexture", _width, _height, outline);
  textures.colorMap = &AlphaTexture("ColorMapTexture", _width, _height, ids);
  return textures;
}

std::optional<ColoringTexturesWithAlpha> TextureRLEAsset::CreateColoringTexturesWithAlpha(
    std::span<const std::int32_t> trlist) const {
  const std::optional<std::vector<std::uint8_t>> values = DecodeValues();
  if (!values) return std::nullopt;
  const std::vector<std::uint8_t> outline = OutlineAlpha(*values, _bpp);
  const std::vector<Color32> pixels = RegionPixels(*values, _width, _height, _bpp);
  std::vector<std::uint8_t> mask(pixels.size());
  // Index 2 hides id 255 - 4 * 2 = 247. The mask is taken from the expanded pixels, so ink that
  // took on that id is hidden along with the region.
  LineArt::ConvertToAlpha(pixels, trlist, mask);
  ColoringTexturesWithAlpha textures;
  textures.outline = &AlphaTexture("OutlineTexture", _width, _height, outline);
  textures.colorMap = &AlphaTexture("ColorMapTexture", _width, _height, RegionIds(pixels));
  textures.alpha = &AlphaTexture("AlphaTexture", _width, _height, mask);
  return textures;
}

engine::Texture2D* TextureRLEAsset::CreateTexture() const {
  const std::optional<std::vector<std::uint8_t>> values = DecodeValues();
  if (!values) return nullptr;
  // The temporary outline lives until the end of this statement, by which time AlphaTexture has
  // copied its bytes.
  return &AlphaTexture({}, _width, _height, OutlineAlpha(*values, _bpp));
}

}  // namespace TuffinWickley::Minigames::Coloring
