#pragma once

// The steps that turn a line-art picture into the pixels of its textures, each named after what
// it does. TextureRLEAsset runs them; they are public so that tests and benchmarks can run one.
//
// Values are one byte per pixel, row by row from the bottom row: pixel (x, y) is value
// y * width + x. A value v scales to s = v * 255 / (2^bpp - 1), truncated; 0 is ink, the largest
// value paper.

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/graphics/image_codec.h"
#include "engine/math/color.h"
#include "minigames/creative/line_art/data_map_2d.h"

namespace TuffinWickley::Minigames::Coloring::LineArt {

// Pictures are held to the limits of the picture codecs.
inline constexpr std::int32_t kMaxSide = engine::ImageCodec::kMaxDecodedSide;
inline constexpr std::int64_t kMaxPixels =
    static_cast<std::int64_t>(engine::ImageCodec::kMaxDecodedPixels);
inline constexpr std::int32_t kMinBpp = 1;
inline constexpr std::int32_t kMaxBpp = 16;

// Ink pixels take the region of a region pixel at most this far along the four axes.
inline constexpr std::int32_t kExpandDistance = 15;
// Room the labelling queue starts with.
inline constexpr std::size_t kFillQueueCapacity = 16384;

// The picture's stored fields cannot be turned into pixels; what() says why.
class LineArtError : public std::runtime_error {
 public:
  explicit LineArtError(const std::string& reason) : std::runtime_error(reason) {}
};

// Throws LineArtError when width, height and bpp describe no picture this game can show:
// a side of 0 or less or past kMaxSide, more than kMaxPixels, bpp outside kMinBpp..kMaxBpp.
void CheckPicture(std::int32_t width, std::int32_t height, std::int32_t bpp);

constexpr int ScaledValue(std::uint8_t value, std::int32_t bpp) {
  return value * 255 / static_cast<int>((std::uint32_t{1} << bpp) - 1);
}

// Decompress: reads the run count and the one-byte runs of `data` and expands them into exactly
// `pixels` values; what lies beyond is ignored. LineArtError when the data ends before a field
// or a run, or the runs make fewer values.
std::vector<std::uint8_t> Decompress(std::span<const std::uint8_t> data, std::size_t pixels);

// Convert: the outline's alpha per pixel: 255 - s where s < 255, else 0 (ink opaque, paper
// clear, anti-aliased edges between).
void Convert(std::span<const std::uint8_t> values, std::int32_t bpp,
             std::span<std::uint8_t> outline);

// ConvertFills: every pixel becomes (min(s, 255), 0, 0, 0), then the pixels that are not pure
// ink are labelled, in scan order (rows from the bottom, left to right), as 4-connected regions:
// region k's pixels get red 0 and green (255 - 4k) mod 256. One first-in, first-out queue serves
// the whole pass. Returns the number of regions.
int ConvertFills(std::span<const std::uint8_t> values, std::int32_t bpp,
                 DataMap2D<engine::Color32> pixels);

// ExpandFillAreas: every pixel's alpha becomes its region id: its own green, or for an ink pixel
// the green of the nearest region pixel probed left, right, below, above at distances 1 to
// kExpandDistance; 0 when there is none.
void ExpandFillAreas(DataMap2D<engine::Color32> pixels);

// ConvertToAlpha: 0 where a pixel's region id (alpha) is 255 - 4t for a t of `hiddenRegions`,
// 255 everywhere else.
void ConvertToAlpha(std::span<const engine::Color32> pixels,
                    std::span<const std::int32_t> hiddenRegions, std::span<std::uint8_t> mask);

}  // namespace TuffinWickley::Minigames::Coloring::LineArt
