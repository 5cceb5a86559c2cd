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

#if defined(__SSE2__)
// A rectangle (RectangleOf) drawn as unit rows in fixed point. Every row covers the same columns
// from the same texel column at the same place between texels, so that is worked out once, from
// the rectangle's first row inside the target (whichever band draws it), the columns past the
// texture's edges folded in by the wrap mode included. A row then only finds its texel rows: from
// its own v, the value the row path gives it, or, when the rectangle is one texel to a pixel
// upwards too, by stepping one texel row a row from the first. False when the rows are not
// fixed-point unit rows; the caller then takes the row path.
template <BlendMode kBlend>
bool PaintUnitRect(const SpanDraw& span, const UnitShade& shade, const PixelView& texture,
                   const Vec4& scaleOffset, const TriangleSetup& tri, const TriangleSteps& steps,
                   int firstRow, int endRow) {
  if (!shade.fixedTint) return false;
  const RasterTarget& target = *span.target;
  const int first = std::max(tri.minX, 0);
  const int last = std::min(tri.maxX, target.width - 1);
  const int top = std::max(tri.minY, 0);
  const int bottom = std::min(tri.maxY, target.height - 1);
  const int y0 = std::max(tri.minY, firstRow);
  const int y1 = std::min(tri.maxY, endRow - 1);
  if (first > last || y0 > y1) return true;
  const double drift = std::abs(TexelsPerPixel(steps, texture, scaleOffset) - 1.0) *
                       static_cast<double>(last - first + 1);
  if (drift > 2e-4) return false;

  // The edge values at (first, top), and their change from row to row.
  const FixedPoint corner{static_cast<std::int64_t>(first) * kSubpixel + kHalfPixel,
                          static_cast<std::int64_t>(top) * kSubpixel + kHalfPixel};
  RowRun run;
  run.left = run.first = first;
  run.last = last;
  std::int64_t rowStep[3];
  for (int i = 0; i < 3; ++i) {
    run.edge[i] = EdgeValue(tri.edgeFrom[i], tri.edgeTo[i], corner);
    rowStep[i] = (tri.edgeTo[i].x - tri.edgeFrom[i].x) * kSubpixel;
  }
  const RowStart start = RowStartOf(tri, steps, run);

  const bool point = texture.filter == FilterMode::Point;
  const float width = static_cast<float>(texture.width);
  const float height = static_cast<float>(texture.height);
  const float fx = (start.uv.x * scaleOffset.x + scaleOffset.z) * width - (point ? 0.0f : 0.5f);
  int x0 = PixelView::FloorIndex(fx);
  float tx = fx - static_cast<float>(x0);
  constexpr float kNear = 1.0f / 1024.0f;
  if (point) {
    const float margin = kNear + static_cast<float>(drift);
    if (tx < margin || tx > 1.0f - margin) return false;
    tx = 0.0f;
  } else {
    if (tx > 1.0f - kNear) ++x0, tx = 0.0f;
    if (tx < kNear) tx = 0.0f;
  }
  const RasterVertex& a = *tri.attributes[0];
  const RasterVertex& b = *tri.attributes[1];
  const RasterVertex& c = *tri.attributes[2];
  // Where row y's centre falls among the texel rows, as the row path works it out.
  const auto texelRow = [&](int y) {
    const std::int64_t rows = y - top;
    const double w0 = static_cast<double>(run.edge[0] + rowStep[0] * rows) * tri.inverseArea;
    const double w1 = static_cast<double>(run.edge[1] + rowStep[1] * rows) * tri.inverseArea;
    const double w2 = static_cast<double>(run.edge[2] + rowStep[2] * rows) * tri.inverseArea;
    const float v = static_cast<float>(a.uv.y * w0 + b.uv.y * w1 + c.uv.y * w2);
    return (v * scaleOffset.y + scaleOffset.w) * height - (point ? 0.0f : 0.5f);
  };
  // Unit columns: one texel row a row, upwards or downwards, all rows at one place between two.
  const double rowTexels =
      (a.uv.y * static_cast<double>(rowStep[0]) + b.uv.y * static_cast<double>(rowStep[1]) +
       c.uv.y * static_cast<double>(rowStep[2])) *
      tri.inverseArea * scaleOffset.y * static_cast<double>(height);
  const int rowDirection = rowTexels > 0 ? 1 : -1;
  const double rowDrift =
      std::abs(std::abs(rowTexels) - 1.0) * static_cast<double>(bottom - top + 1);
  const float topTexelRow = texelRow(top);
  int topIndex = PixelView::FloorIndex(topTexelRow);
  float columnTy = topTexelRow - static_cast<float>(topIndex);
  bool unitColumns = rowDrift <= 2e-4;
  if (unitColumns && point) {
    const float margin = kNear + static_cast<float>(rowDrift);
    unitColumns = columnTy >= margin && columnTy <= 1.0f - margin;
    columnTy = 0.0f;
  } else if (unitColumns) {
    if (columnTy > 1.0f - kNear) ++topIndex, columnTy = 0.0f;
    if (columnTy < kNear) columnTy = 0.0f;
  }

  const int count = last - first + 1;
  const auto texel = [&](int pixelX) { return x0 + (pixelX - first); };
  // For a reach r of 0 (nearest) or 1, columns [from[r], to[r]] read texels inside the texture;
  // the others (at most kFolded on each side, or the row path) read folded columns.
  constexpr int kFolded = 8;
  int from[2];
  int to[2];
  std::uint32_t foldAt[2][2][kFolded];
  std::uint32_t foldNext[2][2][kFolded];
  for (int reach = 0; reach < 2; ++reach) {
    from[reach] = std::min(std::max(first, first - x0), last + 1);
    to[reach] = std::min(last, first + texture.width - 1 - reach - x0);
    if (from[reach] > to[reach]) to[reach] = from[reach] - 1;
    const int left = from[reach] - first;
    const int right = last - std::max(to[reach] + 1, from[reach]) + 1;
    if (left > kFolded || right > kFolded) return false;
    const int sideFrom[2] = {first, std::max(to[reach] + 1, from[reach])};
    const int sideCount[2] = {left, right};
    for (int side = 0; side < 2; ++side) {
      for (int k = 0; k < sideCount[side]; ++k) {
        const int column = texel(sideFrom[side] + k);
        foldAt[reach][side][k] = static_cast<std::uint32_t>(texture.WrapX(column)) * 4;
        foldNext[reach][side][k] = reach == 0
                                       ? foldAt[reach][side][k]
                                       : static_cast<std::uint32_t>(texture.WrapX(column + 1)) * 4;
      }
    }
  }
  const std::uint16_t wx = FixedRow<kBlend, true>::Weight(tx);
  const bool opaqueAlpha = target.format == TextureFormat::RGB24;
  const bool copies = kBlend == BlendMode::Opaque && shade.plain;
  const bool tinted = !shade.plain;
  const std::size_t textureRow = static_cast<std::size_t>(texture.width) * 4;
  const std::size_t targetRow = static_cast<std::size_t>(target.width) * 4;

  const auto paintRow = [&](const auto& fixed, int reach, bool copy, int y, int rowIndex) {
    const std::uint8_t* row0 =
        texture.data + static_cast<std::size_t>(texture.WrapY(rowIndex)) * textureRow;
    const std::uint8_t* row1 =
        reach == 0
            ? row0
            : texture.data + static_cast<std::size_t>(texture.WrapY(rowIndex + 1)) * textureRow;
    std::uint8_t* const pixels = target.color + static_cast<std::size_t>(y) * targetRow +
                                 static_cast<std::size_t>(first) * 4;
    const int left = from[reach] - first;
    const int inside = to[reach] - from[reach] + 1;
    if (left > 0) {
      fixed.RunColumns(pixels, row0, row1, foldAt[reach][0], foldNext[reach][0], left);
    }
    if (inside > 0) {
      const std::size_t at = static_cast<std::size_t>(texel(from[reach])) * 4;
      if (copy) {
        PaintNearest<kBlend>(pixels + static_cast<std::size_t>(left) * 4, row0 + at, inside, shade,
                             opaqueAlpha);
      } else {
        fixed.Run(pixels + static_cast<std::size_t>(left) * 4, row0 + at, row1 + at, inside);
      }
    }
    const int right = count - left - std::max(inside, 0);
    if (right > 0) {
      fixed.RunColumns(pixels + static_cast<std::size_t>(count - right) * 4, row0, row1,
                       foldAt[reach][1], foldNext[reach][1], right);
    }
  };
  const auto rowsOf = [&](float ty) {
    const bool nearest = tx == 0.0f && ty == 0.0f;
    if (nearest) {
      return std::make_pair(
          FixedRow<kBlend, false>(std::uint16_t{0}, std::uint16_t{0}, shade.tint, tinted,
                                  opaqueAlpha),
          FixedRow<kBlend, true>(wx, std::uint16_t{0}, shade.tint, tinted, opaqueAlpha));
    }
    return std::make_pair(FixedRow<kBlend, false>(std::uint16_t{0}, std::uint16_t{0}, shade.tint,
                                                  tinted, opaqueAlpha),
                          FixedRow<kBlend, true>(wx, FixedRow<kBlend, true>::Weight(ty), shade.tint,
                                                 tinted, opaqueAlpha));
  };

  if (unitColumns) {
    const bool nearest = tx == 0.0f && columnTy == 0.0f;
    const auto rows = rowsOf(columnTy);
    for (int y = y0; y <= y1; ++y) {
      const int rowIndex = topIndex + rowDirection * (y - top);
      if (nearest) {
        paintRow(rows.first, 0, copies, y, rowIndex);
      } else {
        paintRow(rows.second, 1, false, y, rowIndex);
      }
    }
    return true;
  }
  for (int y = y0; y <= y1; ++y) {
    const float fy = texelRow(y);
    int rowIndex = PixelView::FloorIndex(fy);
    float ty = 0.0f;
    if (!point) {
      ty = fy - static_cast<float>(rowIndex);
      if (ty > 1.0f - kNear) ++rowIndex, ty = 0.0f;
      if (ty < kNear) ty = 0.0f;
    }
    const auto rows = rowsOf(ty);
    if (tx == 0.0f && ty == 0.0f) {
      paintRow(rows.first, 0, copies, y, rowIndex);
    } else {
      paintRow(rows.second, 1, false, y, rowIndex);
    }
  }
  return true;
}
#endif

}  // namespace engine::detail
