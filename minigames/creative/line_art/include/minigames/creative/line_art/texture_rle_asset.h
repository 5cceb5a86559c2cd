#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/reflect/type_builder.h"

namespace engine {
class Texture2D;
}  // namespace engine

namespace TuffinWickley::Minigames::Coloring {

// The textures a painter colours on. Each is single-channel alpha, the picture's size, row 0 at
// the bottom, made through the engine's object store and the caller's to destroy.
struct ColoringTextures {
  engine::Texture2D* outline = nullptr;   // "OutlineTexture": the ink lines
  engine::Texture2D* colorMap = nullptr;  // "ColorMapTexture": each pixel's region id
};

struct ColoringTexturesWithAlpha {
  engine::Texture2D* outline = nullptr;
  engine::Texture2D* colorMap = nullptr;
  engine::Texture2D* alpha = nullptr;  // "AlphaTexture": 0 over the hidden regions, else 255
};

// A line-art picture, stored run-length encoded: a configuration asset whose name is the
// picture's name. Every create call decodes the runs afresh; nothing is cached.
//
// Fields that describe no picture (a side of 0 or less, more than 8,192 a side or 16,777,216
// pixels, _bpp outside 1 to 16, runs cut short or too few for the picture) fail the create call:
// one error naming the asset and the reason is logged and no texture is made.
class TextureRLEAsset : public engine::Object {
 public:
  static constexpr std::string_view kTypeName = "TuffinWickley.Minigames.Coloring.TextureRLEAsset";
  static void Describe(engine::TypeBuilder<TextureRLEAsset>& b);
  std::string_view typeName() const override { return kTypeName; }

  TextureRLEAsset() = default;
  explicit TextureRLEAsset(std::string name) : Object(std::move(name)) {}

  void Initialize(std::int32_t width, std::int32_t height, std::int32_t bpp,
                  std::span<const std::uint8_t> data);

  std::int32_t Width() const { return _width; }
  std::int32_t Height() const { return _height; }
  std::int32_t Bpp() const { return _bpp; }
  std::span<const std::uint8_t> Data() const;

  // The outline and the region map, for the coloring and math painters.
  std::optional<ColoringTextures> CreateColoringTextures() const;
  // The same and the alpha mask hiding the regions of `trlist` (region indices k, id 255 - 4k).
  std::optional<ColoringTexturesWithAlpha> CreateColoringTexturesWithAlpha(
      std::span<const std::int32_t> trlist) const;
  // The outline alone, without a name: the thumbnail of a picture never painted.
  engine::Texture2D* CreateTexture() const;

 private:
  // The picture's values, one per pixel, or none with the reason logged.
  std::optional<std::vector<std::uint8_t>> DecodeValues() const;

  std::int32_t _width = 0;
  std::int32_t _height = 0;
  std::int32_t _bpp = 0;
  std::vector<std::byte> _data;  // content writes it as an array of numbers 0 to 255
};

}  // namespace TuffinWickley::Minigames::Coloring
