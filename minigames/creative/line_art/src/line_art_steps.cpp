#include "minigames/creative/line_art/line_art_steps.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "fill_queue.h"
#include "toolkit/coloring/rle_compression/byte_reader.h"
#include "toolkit/coloring/rle_compression/rle_decompressor.h"
#include "toolkit/coloring/rle_compression/rle_line_64.h"

namespace TuffinWickley::Minigames::Coloring::LineArt {

namespace {

namespace RLE = Zarn::Game::Coloring::Core::RLECompression;

using detail::FillQueue;
using engine::Color32;
using engine::Vec2Int;

constexpr std::uint8_t kFirstRegionId = 255;
constexpr std::uint8_t kRegionIdStep = 4;

// FloodFill: one region from `start`, which is not ink. Neighbours go into the queue unchecked
// and are tested when they come out, so each region pixel is labelled exactly once.
void FloodFill(DataMap2D<Color32> pixels, Vec2Int start, std::uint8_t id, FillQueue& queue) {
  const std::int32_t lastX = pixels.Width() - 1;
  const std::int32_t lastY = pixels.Height() - 1;
  queue.Push(start);
  while (!queue.Empty()) {
    const Vec2Int p = queue.Pop();
    Color32& pixel = pixels[p];
    if (pixel.r == 0) continue;
    pixel.r = 0;
    pixel.g = id;
    if (p.y >= 1) queue.Push({p.x, p.y - 1});
    if (p.y < lastY) queue.Push({p.x, p.y + 1});
    if (p.x >= 1) queue.Push({p.x - 1, p.y});
    if (p.x < lastX) queue.Push({p.x + 1, p.y});
  }
}

// Expand: the region id an ink pixel takes from the true region pixels around it. Probes read
// green only, which expansion never writes, so the result does not depend on the scan order.
std::uint8_t Expand(DataMap2D<Color32> pixels, std::int32_t x, std::int32_t y) {
  for (std::int32_t d = 1; d <= kExpandDistance; ++d) {
    const std::array<Vec2Int, 4> probes{{{x - d, y}, {x + d, y}, {x, y - d}, {x, y + d}}};
    for (const Vec2Int probe : probes) {
      if (pixels.Check(probe) && pixels[probe].g != 0) return pixels[probe].g;
    }
  }
  return 0;
}

}  // namespace

void CheckPicture(std::int32_t width, std::int32_t height, std::int32_t bpp) {
  const std::string size = std::to_string(width) + " x " + std::to_string(height);
  if (width <= 0 || height <= 0) throw LineArtError("a picture of " + size + " pixels cannot exist");
  if (width > kMaxSide || height > kMaxSide ||
      std::int64_t{width} * std::int64_t{height} > kMaxPixels) {
    throw LineArtError("a picture of " + size + " pixels is larger than the " +
                       std::to_string(kMaxSide) + " a side and " + std::to_string(kMaxPixels) +
                       " pixels allowed");
  }
  if (bpp < kMinBpp || bpp > kMaxBpp) {
    throw LineArtError("_bpp is " + std::to_string(bpp) + ", " + std::to_string(kMinBpp) +
                       " to " + std::to_string(kMaxBpp) + " bits per value are allowed");
  }
}

std::vector<std::uint8_t> Decompress(std::span<const std::uint8_t> data, std::size_t pixels) {
  RLE::RLEDecompressor decompressor(std::make_unique<RLE::RLELine64Reader>());
  try {
    RLE::ByteReader reader(data);
    decompressor.Read(reader);
  } catch (const RLE::EndOfDataError& error) {
    throw LineArtError(std::string("_data is cut short: ") + error.what());
  }
  if (decompressor.ExpandedSize() < pixels) {
    throw LineArtError("the runs of _data make " + std::to_string(decompressor.ExpandedSize()) +
                       " values, the picture has " + std::to_string(pixels) + " pixels");
  }
  std::vector<std::uint8_t> values(pixels);
  decompressor.DecompressInto(values);
  return values;
}

void Convert(std::span<const std::uint8_t> values, std::int32_t bpp,
             std::span<std::uint8_t> outline) {
  // Four values at most (the run format holds two bits), so a table does the arithmetic once.
  std::array<std::uint8_t, 256> alpha{};
  for (int v = 0; v < 256; ++v) {
    const int s = ScaledValue(static_cast<std::uint8_t>(v), bpp);
    alpha[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(s < 255 ? 255 - s : 0);
  }
  std::transform(values.begin(), values.end(), outline.begin(),
                 [&](std::uint8_t v) { return alpha[v]; });
}

int ConvertFills(std::span<const std::uint8_t> values, std::int32_t bpp,
                 DataMap2D<Color32> pixels) {
  for (std::int32_t y = 0; y < pixels.Height(); ++y) {
    for (std::int32_t x = 0; x < pixels.Width(); ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(pixels.Width()) +
                            static_cast<std::size_t>(x);
      const auto red = static_cast<std::uint8_t>(std::min(ScaledValue(values[i], bpp), 255));
      pixels(x, y) = Color32(red, 0, 0, 0);
    }
  }
  FillQueue queue(kFillQueueCapacity);
  std::uint8_t id = kFirstRegionId;
  int regions = 0;
  for (std::int32_t y = 0; y < pixels.Height(); ++y) {
    for (std::int32_t x = 0; x < pixels.Width(); ++x) {
      if (pixels(x, y).r == 0) continue;
      FloodFill(pixels, {x, y}, id, queue);
      id = static_cast<std::uint8_t>(id - kRegionIdStep);  // a byte: region 64 is 255 again
      ++regions;
    }
  }
  return regions;
}

void ExpandFillAreas(DataMap2D<Color32> pixels) {
  for (std::int32_t y = 0; y < pixels.Height(); ++y) {
    for (std::int32_t x = 0; x < pixels.Width(); ++x) {
      Color32& pixel = pixels(x, y);
      pixel.a = pixel.g != 0 ? pixel.g : Expand(pixels, x, y);
    }
  }
}

void ConvertToAlpha(std::span<const Color32> pixels, std::span<const std::int32_t> hiddenRegions,
                    std::span<std::uint8_t> mask) {
  // Region ids are bytes; an index whose id falls outside them hides nothing. The arithmetic is
  // 64-bit, as indices come from content.
  std::array<bool, 256> hidden{};
  for (const std::int32_t index : hiddenRegions) {
    const std::int64_t id = 255 - 4 * std::int64_t{index};
    if (id >= 0 && id <= 255) hidden[static_cast<std::size_t>(id)] = true;
  }
  std::transform(pixels.begin(), pixels.end(), mask.begin(), [&](const Color32& pixel) {
    return static_cast<std::uint8_t>(hidden[pixel.a] ? 0 : 255);
  });
}

}  // namespace TuffinWickley::Minigames::Coloring::LineArt
