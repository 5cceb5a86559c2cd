/*
 * Stores a picture as one palette index per byte next to its list of colours. The constructor lets
 * CheckedPictureBytes validate the size while the buffer is made, and every pixel starts at index
 * 0. SetBytes and Fill change the indices, whereas ReplacePalette changes only the colours they
 * refer to.
 */
#include "toolkit/coloring/rgba_palette_image.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "picture_size.h"

namespace Zarn::Game::Coloring::Core {

RGBAPaletteImage::RGBAPaletteImage(std::int32_t width, std::int32_t height,
                                   std::span<const RGBAColor> colors)
    : _palette(colors.begin(), colors.end()),
      _pixels(CheckedPictureBytes(width, height)),
      _width(width),
      _height(height) {}

void RGBAPaletteImage::SetDownSample(std::int32_t downSample) {
  CheckDownSample(downSample);
  _downSample = downSample;
}

std::size_t RGBAPaletteImage::IndexOf(std::int32_t x, std::int32_t y) const {
  if (!IsPixelInBounds(x, y)) {
    throw std::out_of_range("pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                            ") is outside the " + std::to_string(_width) + " x " +
                            std::to_string(_height) + " picture");
  }
  // Rows follow each other from y = 0: at width 10, pixel (3, 2) is byte 23.
  return static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) +
         static_cast<std::size_t>(x);
}

void RGBAPaletteImage::GetBytes(std::span<std::uint8_t> bytes) const {
  if (bytes.size() < _pixels.size()) {
    throw std::out_of_range("GetBytes needs room for " + std::to_string(_pixels.size()) +
                            " bytes, not " + std::to_string(bytes.size()));
  }
  std::copy(_pixels.begin(), _pixels.end(), bytes.begin());
}

void RGBAPaletteImage::SetBytes(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < _pixels.size()) {
    throw std::out_of_range("SetBytes needs " + std::to_string(_pixels.size()) + " bytes, not " +
                            std::to_string(bytes.size()));
  }
  // Takes just the picture's own number of bytes and ignores the rest of a longer span.
  std::copy_n(bytes.begin(), _pixels.size(), _pixels.begin());
}

RGBAColor RGBAPaletteImage::GetColor(int colorIndex) const {
  if (colorIndex < 0 || colorIndex >= ColorsCount()) {
    throw std::out_of_range("colour " + std::to_string(colorIndex) + " is outside the palette of " +
                            std::to_string(ColorsCount()));
  }
  return _palette[static_cast<std::size_t>(colorIndex)];
}

// Gives the first match if the palette holds a colour twice, and -1 if it is absent.
int RGBAPaletteImage::FindColorIndex(RGBAColor color) const {
  const auto found = std::find(_palette.begin(), _palette.end(), color);
  return found != _palette.end() ? static_cast<int>(found - _palette.begin()) : -1;
}

void RGBAPaletteImage::ReplacePalette(RGBAColor replaceColor) {
  // The pixel bytes stay valid because no entry moves. Entries with the same alpha become equal,
  // and FindColorIndex then returns the first of them.
  for (RGBAColor& color : _palette) color = replaceColor.Blend(color.A());
}

void RGBAPaletteImage::Fill(RGBAColor color) {
  const int index = FindColorIndex(color);
  // A colour outside the palette leaves the picture unchanged; none is added for it.
  if (index < 0) return;
  // A palette may hold more than 256 colours, but a pixel byte can only name indices 0 to 255.
  if (index > 255) {
    throw std::out_of_range("palette index " + std::to_string(index) +
                            " does not fit a pixel byte");
  }
  std::fill(_pixels.begin(), _pixels.end(), static_cast<std::uint8_t>(index));
}

}  // namespace Zarn::Game::Coloring::Core
