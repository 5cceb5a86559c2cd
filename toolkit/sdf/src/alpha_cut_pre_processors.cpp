/*
 * Gives pictures an alpha of exactly 0 or 1, keeping each pixel's colour, painting a set one, or
 * painting the most frequent one. Each Process passes a per-pixel function to Map, which writes a
 * new image; only the dominant colour needs a counting pass first.
 */
#include "toolkit/sdf/alpha_cut_pre_processors.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace Zarn::Fx::Sprites::SdfPipeline {
namespace {

// Each pixel from `pixel(color)`, row by row.
template <class Fill>
RGBAImage Map(const RGBAImage& image, Fill pixel) {
  RGBAImage result(image.width(), image.height());
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) result(x, y) = pixel(image(x, y));
  }
  return result;
}

// Colours compared channel by channel for equality (0 and -0 alike), as a hash key.
struct ColorKey {
  std::uint32_t channels[4];
  explicit ColorKey(engine::Color color) {
    // Adding 0.0f turns -0 into +0. Their bits differ, so without it equal colours would get
    // different keys.
    const float values[4] = {color.r + 0.0f, color.g + 0.0f, color.b + 0.0f, color.a + 0.0f};
    for (int i = 0; i < 4; ++i) channels[i] = std::bit_cast<std::uint32_t>(values[i]);
  }
  bool operator==(const ColorKey& other) const {
    return std::memcmp(channels, other.channels, sizeof(channels)) == 0;
  }
};

struct ColorKeyHash {
  std::size_t operator()(const ColorKey& key) const {
    std::uint64_t hash = 1469598103934665603ull;
    for (const std::uint32_t channel : key.channels) hash = (hash ^ channel) * 1099511628211ull;
    return static_cast<std::size_t>(hash);
  }
};

}  // namespace

RGBAImage ZarnSdfSolidAlpha::Process(const RGBAImage& image) const {
  return Map(image, [this](engine::Color color) {
    return color.WithAlpha(color.a < _alphaCutoff ? 0.0f : 1.0f);
  });
}

RGBAImage ZarnFillColor::Process(const RGBAImage& image) const {
  return Map(image, [this](engine::Color color) {
    return _color.WithAlpha(color.a > _alphaCutoff ? 1.0f : 0.0f);
  });
}

RGBAImage ZarnFillDominantColor::Process(const RGBAImage& image) const {
  struct Seen {
    engine::Color color;
    int count = 0;
  };
  std::vector<Seen> seen;  // in order of first occurrence
  std::unordered_map<ColorKey, std::size_t, ColorKeyHash> indices;
  for (const engine::Color& color : image.GetPixels()) {
    // Written as a negation so that a NaN alpha is skipped too, in line with the fill below, which
    // gives it 0.
    if (!(color.a > _alphaCutoff)) continue;
    // seen.size() is the index the new entry is about to get. Indices stay valid when the vector
    // grows, where pointers would not.
    const auto [found, added] = indices.try_emplace(ColorKey(color), seen.size());
    if (added) seen.push_back({color, 0});
    ++seen[found->second].count;
  }
  if (seen.empty()) {
    throw std::invalid_argument(
        "no pixel's alpha is above the cut-off: there is no colour to fill");
  }
  const Seen* dominant = &seen.front();
  for (const Seen& candidate : seen) {
    // With >= a later colour wins a tie: red, blue, blue, red counts 2 each, and blue is taken.
    if (candidate.count >= dominant->count) dominant = &candidate;
  }
  const engine::Color fill = dominant->color;
  return Map(image, [this, fill](engine::Color color) {
    return fill.WithAlpha(color.a > _alphaCutoff ? 1.0f : 0.0f);
  });
}

}  // namespace Zarn::Fx::Sprites::SdfPipeline
