// Box filtering with fractional edges, and the down-sampling and resizing built on it.
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/math/mathf.h"
#include "toolkit/images/rgba_image.h"

namespace Zarn::Fx::Sprites {
namespace {

// The ends of a normalised range over `size` pixels, split into whole pixels and fractions
// (truncated towards zero, as the weights are defined).
struct PixelSpan {
  int first;
  int last;
  float firstWeight;  // 1 - frac(min)
  float lastWeight;   // frac(max)
};

// Far beyond any image: a range reaching further (or NaN) is a caller's mistake, refused before
// it becomes a loop over billions of pixels.
constexpr float kFarthestPixel = 1 << 24;

PixelSpan SpanOf(Core::RangeFloat rangeN, int size) {
  const float from = rangeN.min * static_cast<float>(size);
  const float to = rangeN.max * static_cast<float>(size);
  if (!(std::fabs(from) <= kFarthestPixel && std::fabs(to) <= kFarthestPixel)) {
    throw std::out_of_range("the range " + std::to_string(rangeN.min) + " .. " +
                            std::to_string(rangeN.max) + " reaches too far beyond the image");
  }
  const float first = std::trunc(from);
  const float last = std::trunc(to);
  return {static_cast<int>(first), static_cast<int>(last), 1.0f - (from - first), to - last};
}

Core::RangeFloat CellRange(int index, int count) {
  return {static_cast<float>(index) / static_cast<float>(count),
          static_cast<float>(index + 1) / static_cast<float>(count)};
}

}  // namespace

void RGBAImage::AddRowColors(Core::RangeFloat xRangeN, int y, float weight,
                             engine::Color defaultColor, ColorWeight& result) const {
  const PixelSpan span = SpanOf(xRangeN, _width);
  result.AddColor(GetPixel(span.first, y, defaultColor), span.firstWeight * weight);
  for (int x = span.first + 1; x < span.last; ++x) {
    result.AddColor(GetPixel(x, y, defaultColor), weight);
  }
  result.AddColor(GetPixel(span.last, y, defaultColor), span.lastWeight * weight);
}

engine::Color RGBAImage::CalcAreaColor(Core::RangeFloat xRangeN, Core::RangeFloat yRangeN,
                                       engine::Color defaultColor) const {
  ColorWeight sum;
  const PixelSpan span = SpanOf(yRangeN, _height);
  AddRowColors(xRangeN, span.first, span.firstWeight, defaultColor, sum);
  for (int y = span.first + 1; y < span.last; ++y) {
    AddRowColors(xRangeN, y, 1.0f, defaultColor, sum);
  }
  AddRowColors(xRangeN, span.last, span.lastWeight, defaultColor, sum);
  return sum.value();
}

RGBAImage RGBAImage::Resize(int newWidth, int newHeight, engine::Color defaultColor) const {
  RGBAImage result(newWidth, newHeight);
  for (int r = 0; r < newHeight; ++r) {
    const Core::RangeFloat rows = CellRange(r, newHeight);
    for (int c = 0; c < newWidth; ++c) {
      result._pixels[static_cast<std::size_t>(r) * static_cast<std::size_t>(newWidth) +
                     static_cast<std::size_t>(c)] =
          CalcAreaColor(CellRange(c, newWidth), rows, defaultColor);
    }
  }
  return result;
}

RGBAImage RGBAImage::DownSample(int level, engine::Color defaultColor) const {
  if (level < 2) return *this;
  return Resize(_width / level, _height / level, defaultColor);
}

RGBAImage RGBAImage::DownSampleNearestNeighbour(int level) const {
  if (level < 2) return *this;
  RGBAImage result(_width / level, _height / level);
  // A result one pixel wide (or high) has no second point to spread over: it reads index 0.
  const auto nearest = [](int index, int count, int sourceSize) {
    if (count < 2) return 0;
    const float t =
        engine::Mathf::Clamp01(static_cast<float>(index) / static_cast<float>(count - 1));
    return engine::Mathf::RoundToInt(t * static_cast<float>(sourceSize - 1));
  };
  for (int r = 0; r < result._height; ++r) {
    const int sy = nearest(r, result._height, _height);
    for (int c = 0; c < result._width; ++c) {
      result(c, r) = (*this)(nearest(c, result._width, _width), sy);
    }
  }
  return result;
}

}  // namespace Zarn::Fx::Sprites
