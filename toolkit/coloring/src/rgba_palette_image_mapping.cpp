// Building palette pictures from full-colour images, and removing a colour from a picture.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/mathf.h"
#include "picture_size.h"
#include "spiral_search.h"
#include "toolkit/coloring/rgba_palette_image.h"

namespace Zarn::Game::Coloring::Core {
namespace {

using detail::SpiralSearch;
using detail::SpiralStep;

// The image's pixels as premultiplied colours, row y = 0 first.
std::vector<RGBAColor> PremultipliedColors(const Fx::Sprites::RGBAImage& image) {
  std::vector<RGBAColor> colors;
  colors.reserve(static_cast<std::size_t>(image.width()) *
                 static_cast<std::size_t>(image.height()));
  for (const engine::Color& color : image.GetPixels()) colors.emplace_back(color);
  return colors;
}

// Throws instead of narrowing, since index 256 would silently turn into 0, another colour.
std::uint8_t AsPixelByte(int index) {
  if (index < 0 || index > 255) {
    throw std::out_of_range("palette index " + std::to_string(index) +
                            " does not fit a pixel byte");
  }
  return static_cast<std::uint8_t>(index);
}

}  // namespace

// Matches each distinct image colour to customPalette once, then gives each pixel the index of its
// match. A pixel without a match borrows that of the first matched pixel SpiralSearch visits
// around it.
RGBAPaletteImage::RGBAPaletteImage(const Fx::Sprites::RGBAImage& image,
                                   const RGBAPalette& customPalette, float replaceRange,
                                   int defaultColorIndex)
    : _pixels(CheckedPictureBytes(image.width(), image.height())),
      _width(image.width()),
      _height(image.height()) {
  const std::vector<RGBAColor> colors = PremultipliedColors(image);
  RGBAPalette imagePalette;
  imagePalette.Load(colors);
  imagePalette.SetReplaces(customPalette, replaceRange);
  // Copies the custom colours in their own order, so that an entry's Index() in customPalette is
  // also the right pixel value here.
  customPalette.FillColors(_palette, customPalette.Count());

  std::vector<const RGBAPaletteColor*> replaces(colors.size());
  for (std::size_t i = 0; i < colors.size(); ++i) {
    // GetColor cannot return null here, as every one of these colours was just loaded into
    // imagePalette.
    replaces[i] = imagePalette.GetColor(colors[i])->Replace();
  }
  const std::int64_t steps = std::int64_t{_width} * _height;
  for (std::int32_t y = 0; y < _height; ++y) {
    for (std::int32_t x = 0; x < _width; ++x) {
      const std::size_t i = IndexOf(x, y);
      const RGBAPaletteColor* chosen = replaces[i];
      if (chosen == nullptr) {
        SpiralSearch(x, y, steps, [&](std::int64_t px, std::int64_t py) {
          if (px < 0 || py < 0 || px >= _width || py >= _height) {
            // With a default colour, leaving the picture ends the search with that colour; with a
            // negative index, steps outside are skipped. GetColor throws if the default lies past
            // the end of the palette.
            if (defaultColorIndex < 0) return SpiralStep::GoOn;
            chosen = customPalette.GetColor(defaultColorIndex);
            return SpiralStep::Stop;
          }
          // Reads the direct matches and not _pixels, so a borrowed colour is never passed on and
          // the scan order does not affect the result.
          chosen = replaces[static_cast<std::size_t>(py * _width + px)];
          return chosen != nullptr ? SpiralStep::Stop : SpiralStep::GoOn;
        });
      }
      // Index 0 is the fallback when the search ends without finding a match.
      _pixels[i] = chosen != nullptr ? AsPixelByte(chosen->Index()) : 0;
    }
  }
}

void RGBAPaletteImage::EatColor(RGBAColor color, RGBAColor defaultColor) {
  // Has to come first: the loop below uses each pixel byte as a palette index without a bounds
  // check.
  CheckPixelsInPalette();
  const int defaultIndex = FindColorIndex(defaultColor);
  std::vector<bool> eaten(_pixels.size());
  bool any = false;
  for (std::size_t i = 0; i < _pixels.size(); ++i) {
    // Compares colours and not indices, so all palette entries equal to the colour are eaten.
    eaten[i] = _palette[_pixels[i]] == color;
    any = any || eaten[i];
  }
  if (!any) return;

  // Written to a copy, so that an exception from AsPixelByte part way through leaves the picture
  // as it was.
  std::vector<std::uint8_t> result = _pixels;
  const std::int64_t steps = std::int64_t{_width} * _height;
  for (std::int32_t y = 0; y < _height; ++y) {
    for (std::int32_t x = 0; x < _width; ++x) {
      const std::size_t i = IndexOf(x, y);
      if (!eaten[i]) continue;
      std::uint8_t byte = 0;
      SpiralSearch(x, y, steps, [&](std::int64_t px, std::int64_t py) {
        if (px < 0 || py < 0 || px >= _width || py >= _height) {
          // If defaultColor is not in the palette, steps outside the picture are skipped and only
          // its own pixels can fill the gap.
          if (defaultIndex < 0) return SpiralStep::GoOn;
          byte = AsPixelByte(defaultIndex);
          return SpiralStep::Stop;
        }
        const auto at = static_cast<std::size_t>(py * _width + px);
        if (eaten[at]) return SpiralStep::GoOn;
        byte = _pixels[at];
        return SpiralStep::Stop;
      });
      // Stays 0 if the search finds nothing, for example when every pixel is eaten and there is no
      // default.
      result[i] = byte;
    }
  }
  // Only the pixels are replaced: the eaten colour keeps its palette entry, so the other indices
  // still hold.
  _pixels = std::move(result);
}

RGBAPalette RGBAPaletteImage::CreateMajorPalette(const Fx::Sprites::RGBAImage& image, int count) {
  RGBAPalette palette;
  palette.Load(PremultipliedColors(image));
  // Load has sorted by frequency, so this keeps the count most frequent colours. A negative count
  // throws.
  palette.Truncate(count);
  return palette;
}

RGBAPalette RGBAPaletteImage::CreateAlphaPalette(int count) {
  std::vector<RGBAColor> colors;
  for (int i = 0; i < count; ++i) {
    // One colour has no step to spread over: it is the transparent end.
    const float t = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.0f;
    // Truncates: a count of 5 gives alphas 0, 63, 127, 191 and 255.
    const auto alpha =
        static_cast<std::uint8_t>(static_cast<int>(engine::Mathf::Clamp01(t) * 255.0f));
    colors.emplace_back(0, 0, 0, alpha);
  }
  RGBAPalette palette;
  // Load merges equal alphas, so a large count still yields at most 256 entries. If all alphas
  // differ, the stable sort keeps them from transparent to opaque.
  palette.Load(colors);
  return palette;
}

}  // namespace Zarn::Game::Coloring::Core
