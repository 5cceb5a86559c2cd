#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "toolkit/coloring/rgba_color.h"
#include "toolkit/coloring/rgba_palette.h"
#include "toolkit/coloring/rle_compression/rle_format.h"
#include "toolkit/coloring/rle_compression/rle_line_codec.h"
#include "toolkit/images/rgba_image.h"

namespace engine {
class Texture2D;
}  // namespace engine

namespace Zarn::Game::Coloring::Core {

// A picture of one byte per pixel, each byte meant as an index into the palette (nothing checks
// that it is). Pixel (x, y) is byte y * Width + x; row y = 0 is the bottom row of a texture made
// from the picture. This is the in-memory form of a line-art file:
//
//   int32 format, int32 DownSample, int32 Width, int32 Height,
//   int32 N, N x uint32 colour, int32 M, M runs in the format's encoding
//
// all little-endian. Width x Height is at most RLECompression::kMaxPictureBytes.
class RGBAPaletteImage {
 public:
  // Reads a line-art file. A file cut short throws RLECompression::EndOfDataError; a negative
  // width or height, a picture larger than the limit, a DownSample below 1 and runs that expand
  // to fewer than Width x Height bytes throw std::out_of_range. Nothing is reserved for a count
  // before the data it counts is known to be there. Bytes after the last run are ignored, and so
  // are expanded bytes beyond Width x Height. A palette count below zero reads no colour.
  explicit RGBAPaletteImage(std::span<const std::uint8_t> rleBytes);
  // Every pixel 0, DownSample 1; a negative or too large size throws std::out_of_range.
  RGBAPaletteImage(std::int32_t width, std::int32_t height, std::span<const RGBAColor> colors);
  // Maps a full-colour image onto `customPalette`, whose colours (in index order) become the
  // picture's palette. Each pixel takes the closest custom colour within `replaceRange` of its
  // premultiplied colour; a pixel without one takes that of the nearest pixel on a square spiral
  // around it that has one, or the custom colour `defaultColorIndex` once the spiral leaves the
  // picture (a negative index: the spiral goes on past the border), or 0 when the spiral ends
  // without either. Pixels are decided on the source alone. A default index outside the custom
  // palette that a pixel needs, and a custom colour whose index a byte cannot hold, are
  // std::out_of_range.
  RGBAPaletteImage(const Fx::Sprites::RGBAImage& image, const RGBAPalette& customPalette,
                   float replaceRange, int defaultColorIndex);

  std::int32_t Width() const { return _width; }
  std::int32_t Height() const { return _height; }
  // How many times smaller than drawn the picture is stored; at least 1.
  std::int32_t DownSample() const { return _downSample; }
  // Below 1 throws std::out_of_range: no reader would take the file back.
  void SetDownSample(std::int32_t downSample);

  bool IsPixelInBounds(std::int32_t x, std::int32_t y) const {
    return 0 <= x && x < _width && 0 <= y && y < _height;
  }
  // The pixel byte; outside the picture throws std::out_of_range.
  std::uint8_t operator()(std::int32_t x, std::int32_t y) const { return _pixels[IndexOf(x, y)]; }
  std::uint8_t& operator()(std::int32_t x, std::int32_t y) { return _pixels[IndexOf(x, y)]; }

  // Width x Height bytes, pixel (x, y) at y * Width + x.
  std::vector<std::uint8_t> GetBytes() const { return _pixels; }
  // The same into `bytes`, which must hold at least Width x Height (std::out_of_range).
  void GetBytes(std::span<std::uint8_t> bytes) const;
  // The reverse: takes the first Width x Height bytes (std::out_of_range when fewer).
  void SetBytes(std::span<const std::uint8_t> bytes);

  int ColorsCount() const { return static_cast<int>(_palette.size()); }
  // std::out_of_range outside the palette.
  RGBAColor GetColor(int colorIndex) const;
  // The first palette index of that value, or -1.
  int FindColorIndex(RGBAColor color) const;

  // Each pixel of `color` takes the byte of the nearest pixel of another colour on a square
  // spiral around it, or the index of `defaultColor` (when the palette has it) once the spiral
  // leaves the picture, or 0 when the spiral ends without either. Every search reads the picture
  // as it was before the call.
  void EatColor(RGBAColor color, RGBAColor defaultColor);
  // Every palette colour becomes replaceColor's R, G and B with A = own A x replaceColor A / 255.
  void ReplacePalette(RGBAColor replaceColor);
  // Every pixel takes the first index of `color`; nothing happens when the palette lacks it.
  void Fill(RGBAColor color);

  // New textures owned by the caller (Destroy them), without mipmaps, clamped on every axis.
  // The indexed one holds the pixel bytes as Alpha8 with point filtering; the full-colour one is
  // ARGB32 with each pixel's palette colour, bilinear. A pixel byte beyond the palette is
  // std::out_of_range (before anything is made), and so is a picture without pixels.
  engine::Texture2D& ToIndexedTexture() const;
  engine::Texture2D& ToTexture() const;
  // The full-colour picture as PNG, or as JPG of that quality; empty, logged, when encoding fails.
  std::vector<std::uint8_t> EncodeToPNG() const;
  std::vector<std::uint8_t> EncodeToJPG(int quality) const;

  // The `count` most frequent premultiplied colours of the image.
  static RGBAPalette CreateMajorPalette(const Fx::Sprites::RGBAImage& image, int count);
  // `count` colours of R = G = B = 0 with alpha rising evenly from 0 to 255 (one colour: 0).
  static RGBAPalette CreateAlphaPalette(int count);

  // The whole line-art file. The format is stored as given; its encoding refuses pixel values it
  // cannot hold (above 3 for RLE64, 4 or 16 for the adaptive ones) with std::out_of_range, and so
  // does a picture without pixels.
  std::vector<std::uint8_t> EncodeToRLE(RLECompression::RLEFormat format) const;

  // Adaptive with 4 bits per value for format 4, with 2 for format 3, RLE64 for format 2 and
  // RLE256 for every other value.
  static std::unique_ptr<RLECompression::IRLELineReader> GetRLELinesReader(
      RLECompression::RLEFormat format);
  static std::unique_ptr<RLECompression::IRLELineWriter> GetRLELinesWriter(
      RLECompression::RLEFormat format);

 private:
  std::size_t IndexOf(std::int32_t x, std::int32_t y) const;
  // std::out_of_range naming the first pixel byte that is not a palette index.
  void CheckPixelsInPalette() const;
  // Writes the full-colour pixels into an ARGB32 texture of the picture's size.
  void FillColorTexture(engine::Texture2D& texture) const;

  std::vector<RGBAColor> _palette;
  std::vector<std::uint8_t> _pixels;
  std::int32_t _downSample = 1;
  std::int32_t _width = 0;
  std::int32_t _height = 0;
};

}  // namespace Zarn::Game::Coloring::Core
