#pragma once

// Rows of a texture drawn one texel to a pixel: most sprites and UI images. When a row's texture
// coordinate v stays the same along it and u moves by one texel per pixel, every pixel of the
// row sits at the same place between its texels, so the filter weights are worked out once for
// the row and the texels are read in order; a pixel centre on a texel centre needs no filtering
// at all, and an opaque one is a row copy. Pixels whose texels would need the wrap mode (the
// texture's edges) are folded in by it in the fixed-point rows (raster_fixed_rows.h) and left to
// the pixel-by-pixel loop by the float ones. The weights differ from a per-pixel computation by
// float rounding only, far below a unit of a byte.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "raster_fixed_rows.h"
#include "raster_spans.h"

namespace engine::detail {

// The colours a unit row multiplies its texels by, for the kinds that sample a texture.
struct UnitShade {
  FragmentKind kind;
  Pixel4 vertexColor;
  Pixel4 materialColor;
  bool plain;  // the texels are the colour: no tint, or a white one
  // The tint (vertex colour times material colour) in 1/65535 units, when every channel of both
  // lies in [0, 1]: then filtered rows go in 16-bit fixed point.
  bool fixedTint;
  std::uint16_t tint[4];
};

inline UnitShade MakeUnitShade(FragmentKind kind, const Color& vertexColor,
                               const Color& materialColor) {
  UnitShade shade{};
  shade.kind = kind;
  shade.vertexColor = FromColor(vertexColor);
  shade.materialColor = FromColor(materialColor);
  const bool untinted = kind == FragmentKind::Texture;
  shade.plain =
      untinted || (SameColor(vertexColor, Color::white) && SameColor(materialColor, Color::white));
  const Color tint = untinted ? Color::white : vertexColor * materialColor;
  const float channels[4] = {tint.r, tint.g, tint.b, tint.a};
  const auto inUnit = [](const Color& c) {
    return c.r >= 0.0f && c.r <= 1.0f && c.g >= 0.0f && c.g <= 1.0f && c.b >= 0.0f && c.b <= 1.0f &&
           c.a >= 0.0f && c.a <= 1.0f;
  };
  shade.fixedTint = untinted || (inUnit(vertexColor) && inUnit(materialColor));
  for (int i = 0; i < 4; ++i) {
    shade.tint[i] =
        static_cast<std::uint16_t>(std::lround(std::clamp(channels[i], 0.0f, 1.0f) * 65535.0f));
  }
  return shade;
}

inline double TexelsPerPixel(const TriangleSteps& steps, const PixelView& texture,
                             const Vec4& scaleOffset) {
  return static_cast<double>(steps.duv.x) * scaleOffset.x * texture.width;
}

// Whether a triangle's rows can be unit rows at all: v constant along a row, one colour, no
// tint that could discard (a negative alpha), and a texture scale that makes one texel a pixel.
inline bool UnitRowsPossible(const TriangleSteps& steps, const Color& vertexColor,
                             const Color& materialColor, const PixelView& texture,
                             const Vec4& scaleOffset) {
  if (steps.duv.y != 0.0f || !steps.flatColor) return false;
  if (!(vertexColor.a >= 0.0f) || !(materialColor.a >= 0.0f)) return false;
  return std::abs(TexelsPerPixel(steps, texture, scaleOffset) - 1.0) < 1e-5;
}

template <BlendMode kBlend>
void BlendStore(std::uint8_t* pixel, Pixel4 out, bool opaqueAlpha) {
  if constexpr (kBlend == BlendMode::Alpha) {
    const Pixel4 dst = LoadBytes(pixel) * Splat(kByteScale);
    StoreBytes(pixel, out * AlphaFactor(out) + dst * Splat(1.0f - out[3]), opaqueAlpha);
  } else {
    StoreBytes(pixel, out, opaqueAlpha);
  }
}

inline Pixel4 Tinted(const UnitShade& shade, Pixel4 sample) {
  return shade.kind == FragmentKind::TextureTimesColor
             ? sample * shade.vertexColor * shade.materialColor
             : sample;
}

// `count` pixels from the texels at `texels` on, nearest.
template <BlendMode kBlend>
void PaintNearest(std::uint8_t* pixel, const std::uint8_t* texels, int count,
                  const UnitShade& shade, bool opaqueAlpha) {
  if (kBlend == BlendMode::Opaque && shade.plain) {
    std::memcpy(pixel, texels, static_cast<std::size_t>(count) * 4);
    if (opaqueAlpha) {
      for (int i = 0; i < count; ++i) pixel[i * 4 + 3] = 255;
    }
    return;
  }
  for (int i = 0; i < count; ++i, pixel += 4, texels += 4) {
    BlendStore<kBlend>(pixel, Tinted(shade, LoadBytes(texels) * Splat(kByteScale)), opaqueAlpha);
  }
}

// `count` pixels, each between the texels at `row0`/`row1` and the next ones by (tx, ty).
template <BlendMode kBlend>
void PaintBetween(std::uint8_t* pixel, const std::uint8_t* row0, const std::uint8_t* row1, float tx,
                  float ty, int count, const UnitShade& shade, bool opaqueAlpha) {
  const Pixel4 wx = Splat(tx);
  const Pixel4 wy = Splat(ty);
  Pixel4 p00 = LoadBytes(row0);
  Pixel4 p01 = LoadBytes(row1);
  for (int i = 0; i < count; ++i, pixel += 4) {
    const Pixel4 p10 = LoadBytes(row0 + (i + 1) * 4);
    const Pixel4 p11 = LoadBytes(row1 + (i + 1) * 4);
    const Pixel4 bottom = p00 + (p10 - p00) * wx;
    const Pixel4 top = p01 + (p11 - p01) * wx;
    BlendStore<kBlend>(pixel, Tinted(shade, (bottom + (top - bottom) * wy) * Splat(kByteScale)),
                       opaqueAlpha);
    p00 = p10;
    p01 = p11;
  }
}

// Paints the run as unit rows where it can, the rest of it with `perPixel(first, last)`.
template <BlendMode kBlend, class PerPixel>
void PaintUnitRun(const SpanDraw& span, const UnitShade& shade, const PixelView& texture,
                  const Vec4& scaleOffset, int y, const RowRun& run, const RowStart& start,
                  const TriangleSteps& steps, PerPixel&& perPixel) {
  const bool point = texture.filter == FilterMode::Point;
  const float width = static_cast<float>(texture.width);
  const float height = static_cast<float>(texture.height);
  // The first pixel's place among the texels, as the pixel-by-pixel loop works it out.
  const float u = start.uv.x + steps.duv.x * static_cast<float>(run.first - run.left);
  const float fx = (u * scaleOffset.x + scaleOffset.z) * width - (point ? 0.0f : 0.5f);
  const float fy = (start.uv.y * scaleOffset.y + scaleOffset.w) * height - (point ? 0.0f : 0.5f);
  int x0 = PixelView::FloorIndex(fx);
  int y0 = PixelView::FloorIndex(fy);
  float tx = fx - static_cast<float>(x0);
  float ty = fy - static_cast<float>(y0);
  // How far the last pixel's place can stray from the first's plus its count of texels.
  const double drift = std::abs(TexelsPerPixel(steps, texture, scaleOffset) - 1.0) *
                       static_cast<double>(run.last - run.first + 1);
  if (drift > 2e-4) return perPixel(run.first, run.last);
  constexpr float kNear = 1.0f / 1024.0f;
  if (point) {
    // Centres this close to a texel's edge could fall on either side: pixel by pixel.
    const float margin = kNear + static_cast<float>(drift);
    if (tx < margin || tx > 1.0f - margin) return perPixel(run.first, run.last);
    tx = ty = 0.0f;
  } else {
    if (tx > 1.0f - kNear) ++x0, tx = 0.0f;
    if (ty > 1.0f - kNear) ++y0, ty = 0.0f;
    if (tx < kNear) tx = 0.0f;
    if (ty < kNear) ty = 0.0f;
  }
  const bool nearest = tx == 0.0f && ty == 0.0f;
  // Pixel first + i reads texel x0 + i (and x0 + i + 1 when filtered): those inside need no wrap.
  const int reach = nearest ? 0 : 1;
  const int from = std::max(run.first, run.first - x0);
  const int to = std::min(run.last, run.first + texture.width - 1 - reach - x0);
  const bool opaqueAlpha = span.target->format == TextureFormat::RGB24;
  const std::size_t textureWidth = static_cast<std::size_t>(texture.width);
  const std::uint8_t* row0 =
      texture.data + static_cast<std::size_t>(texture.WrapY(y0)) * textureWidth * 4;
  const std::uint8_t* row1 =
      nearest ? row0
              : texture.data + static_cast<std::size_t>(texture.WrapY(y0 + 1)) * textureWidth * 4;
  std::uint8_t* const rowPixels =
      span.target->color +
      static_cast<std::size_t>(y) * static_cast<std::size_t>(span.target->width) * 4;
  const auto texelOf = [&](int pixelX) { return x0 + (pixelX - run.first); };
  const auto at = [&](int pixelX) { return static_cast<std::size_t>(texelOf(pixelX)) * 4; };
  const int count = to - from + 1;

#if defined(__SSE2__)
  if (shade.fixedTint && !(kBlend == BlendMode::Opaque && shade.plain && nearest)) {
    const auto paint = [&](const auto& fixed) {
      const int inFrom = std::min(from, run.last + 1);
      const int inTo = from > to ? inFrom - 1 : to;
      if (inFrom > run.first) {
        fixed.RunWrapped(rowPixels + static_cast<std::size_t>(run.first) * 4, texture, row0, row1,
                         texelOf(run.first), inFrom - run.first);
      }
      if (inTo >= inFrom) {
        fixed.Run(rowPixels + static_cast<std::size_t>(inFrom) * 4, row0 + at(inFrom),
                  row1 + at(inFrom), inTo - inFrom + 1);
      }
      const int restFrom = std::max(inTo + 1, inFrom);
      if (restFrom <= run.last) {
        fixed.RunWrapped(rowPixels + static_cast<std::size_t>(restFrom) * 4, texture, row0, row1,
                         texelOf(restFrom), run.last - restFrom + 1);
      }
    };
    const bool tinted = !shade.plain;
    if (nearest) {
      paint(FixedRow<kBlend, false>(tx, ty, shade.tint, tinted, opaqueAlpha));
    } else {
      paint(FixedRow<kBlend, true>(tx, ty, shade.tint, tinted, opaqueAlpha));
    }
    return;
  }
#endif

  if (from > to) return perPixel(run.first, run.last);
  if (from > run.first) perPixel(run.first, from - 1);
  std::uint8_t* pixel = rowPixels + static_cast<std::size_t>(from) * 4;
  if (nearest) {
    PaintNearest<kBlend>(pixel, row0 + at(from), count, shade, opaqueAlpha);
  } else {
    PaintBetween<kBlend>(pixel, row0 + at(from), row1 + at(from), tx, ty, count, shade,
                         opaqueAlpha);
  }
  if (to < run.last) perPixel(to + 1, run.last);
}

}  // namespace engine::detail
