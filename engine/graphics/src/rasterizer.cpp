#include "engine/graphics/rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/runtime/workers.h"
#include "pixel_bytes.h"

namespace engine {
namespace {

// Vertices are snapped to 1/256 pixel and everything after that is exact integer arithmetic,
// so coverage never depends on where a band starts.
constexpr int kSubpixelBits = 8;
constexpr std::int64_t kSubpixel = 1 << kSubpixelBits;
constexpr std::int64_t kHalfPixel = kSubpixel / 2;
// Coordinates beyond this many pixels are pulled in; edge products then stay far below 2^63.
constexpr float kCoordinateLimit = static_cast<float>(1 << 20);

std::int64_t ToFixed(float value) {
  if (!(value == value)) return 0;  // NaN
  const float clamped = std::clamp(value, -kCoordinateLimit, kCoordinateLimit);
  const double scaled = static_cast<double>(clamped) * kSubpixel;
  return static_cast<std::int64_t>(scaled < 0 ? scaled - 0.5 : scaled + 0.5);  // to nearest
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

struct FixedPoint {
  std::int64_t x;
  std::int64_t y;
};

// Twice the signed area of (a, b, p): positive when p is to the left of a -> b.
std::int64_t EdgeValue(FixedPoint a, FixedPoint b, FixedPoint p) {
  return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// For a counter-clockwise triangle (rows counting upwards): a left edge runs downwards, a top
// edge is horizontal and runs to the left.
bool IsTopLeft(FixedPoint a, FixedPoint b) { return b.y < a.y || (a.y == b.y && b.x < a.x); }

bool Compare(CompareFunction function, std::uint8_t reference, std::uint8_t stored) {
  switch (function) {
    case CompareFunction::Always:
      return true;
    case CompareFunction::Never:
      return false;
    case CompareFunction::Equal:
      return reference == stored;
    case CompareFunction::NotEqual:
      return reference != stored;
    case CompareFunction::Less:
      return reference < stored;
    case CompareFunction::LessEqual:
      return reference <= stored;
    case CompareFunction::Greater:
      return reference > stored;
    case CompareFunction::GreaterEqual:
      return reference >= stored;
  }
  return true;
}

std::uint8_t ApplyStencilOp(StencilOp op, std::uint8_t stored, const StencilState& state) {
  std::uint8_t value = stored;
  switch (op) {
    case StencilOp::Keep:
      return stored;
    case StencilOp::Zero:
      value = 0;
      break;
    case StencilOp::Replace:
      value = state.reference;
      break;
    case StencilOp::IncrementSaturate:
      value = stored == 0xFF ? stored : static_cast<std::uint8_t>(stored + 1);
      break;
    case StencilOp::DecrementSaturate:
      value = stored == 0 ? stored : static_cast<std::uint8_t>(stored - 1);
      break;
    case StencilOp::Invert:
      value = static_cast<std::uint8_t>(~stored);
      break;
  }
  return static_cast<std::uint8_t>((stored & ~state.writeMask) | (value & state.writeMask));
}

// One triangle, ready to scan: counter-clockwise, with its edge biases for the fill rule.
struct TriangleSetup {
  FixedPoint v[3];
  const RasterVertex* attributes[3];
  std::int64_t bias[3];  // 0 for top-left edges, -1 otherwise: the edge's centres are outside
  double inverseArea;
  int minX, maxX, minY, maxY;  // covered pixel range before clipping
};

bool Setup(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
           TriangleSetup& out) {
  FixedPoint p0{ToFixed(a.position.x), ToFixed(a.position.y)};
  FixedPoint p1{ToFixed(b.position.x), ToFixed(b.position.y)};
  FixedPoint p2{ToFixed(c.position.x), ToFixed(c.position.y)};
  const RasterVertex* va = &a;
  const RasterVertex* vb = &b;
  const RasterVertex* vc = &c;
  std::int64_t area = EdgeValue(p0, p1, p2);
  if (area == 0) return false;
  if (area < 0) {
    std::swap(p1, p2);
    std::swap(vb, vc);
    area = -area;
  }
  out.v[0] = p0;
  out.v[1] = p1;
  out.v[2] = p2;
  out.attributes[0] = va;
  out.attributes[1] = vb;
  out.attributes[2] = vc;
  // Edge i lies opposite vertex i, so its value at a point is vertex i's weight times the area.
  out.bias[0] = IsTopLeft(p1, p2) ? 0 : -1;
  out.bias[1] = IsTopLeft(p2, p0) ? 0 : -1;
  out.bias[2] = IsTopLeft(p0, p1) ? 0 : -1;
  out.inverseArea = 1.0 / static_cast<double>(area);
  const std::int64_t minFx = std::min({p0.x, p1.x, p2.x});
  const std::int64_t maxFx = std::max({p0.x, p1.x, p2.x});
  const std::int64_t minFy = std::min({p0.y, p1.y, p2.y});
  const std::int64_t maxFy = std::max({p0.y, p1.y, p2.y});
  // Pixel x has its centre at x * 256 + 128.
  out.minX = static_cast<int>(-FloorDiv(-(minFx - kHalfPixel), kSubpixel));
  out.maxX = static_cast<int>(FloorDiv(maxFx - kHalfPixel, kSubpixel));
  out.minY = static_cast<int>(-FloorDiv(-(minFy - kHalfPixel), kSubpixel));
  out.maxY = static_cast<int>(FloorDiv(maxFy - kHalfPixel, kSubpixel));
  return true;
}

// Exact equality (Color's == is approximate).
bool SameColor(const Color& a, const Color& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// The colour at barycentric weights (w0, w1, w2) of the three vertex colours.
Color Weighted(const Color& a, const Color& b, const Color& c, float w0, float w1, float w2) {
  return {a.r * w0 + b.r * w1 + c.r * w2, a.g * w0 + b.g * w1 + c.g * w2,
          a.b * w0 + b.b * w1 + c.b * w2, a.a * w0 + b.a * w1 + c.a * w2};
}

// Blends into and stores one pixel of a target with kBytes bytes per pixel.
template <BlendMode kBlend, int kBytes>
void WritePixel(std::uint8_t* pixel, TextureFormat format, Color out) {
  if constexpr (kBlend != BlendMode::Opaque) {
    constexpr float kScale = 1.0f / 255.0f;
    const Color dst =
        kBytes == 4
            ? Color(static_cast<float>(pixel[0]) * kScale, static_cast<float>(pixel[1]) * kScale,
                    static_cast<float>(pixel[2]) * kScale, static_cast<float>(pixel[3]) * kScale)
            : LoadColor(pixel, format);
    out = Rasterizer::Blend(kBlend, out, dst);
  }
  if constexpr (kBytes == 4) {
    pixel[0] = FastByte(out.r);
    pixel[1] = FastByte(out.g);
    pixel[2] = FastByte(out.b);
    pixel[3] = format == TextureFormat::RGB24 ? std::uint8_t{255} : FastByte(out.a);
  } else {
    pixel[0] = FastByte(format == TextureFormat::Alpha8 ? out.a : out.r);
  }
}

// One triangle over the rows [firstRow, endRow) of the target. Bands are whole rows, so each
// row starts from values computed from its own exact edge values at the triangle's left column
// and steps along the row the same way in every band: where a band starts cannot change a pixel.
template <BlendMode kBlend, int kBytes>
void ScanTriangle(const RasterTarget& target, int firstRow, int endRow, const RasterDraw& draw,
                  const TriangleSetup& tri) {
  const int x0 = std::max(tri.minX, 0);
  const int x1 = std::min(tri.maxX, target.width - 1);
  const int y0 = std::max(tri.minY, firstRow);
  const int y1 = std::min(tri.maxY, endRow - 1);
  if (x0 > x1 || y0 > y1) return;

  const FixedPoint* v = tri.v;
  // Edge i lies opposite vertex i; moving one pixel right changes it by -(its dy) * 256.
  const FixedPoint edgeFrom[3] = {v[1], v[2], v[0]};
  const FixedPoint edgeTo[3] = {v[2], v[0], v[1]};
  std::int64_t stepX[3];
  for (int i = 0; i < 3; ++i) stepX[i] = -(edgeTo[i].y - edgeFrom[i].y) * kSubpixel;

  const double inverseArea = tri.inverseArea;
  const RasterVertex& a = *tri.attributes[0];
  const RasterVertex& b = *tri.attributes[1];
  const RasterVertex& c = *tri.attributes[2];
  // Each vertex's weight changes by a fixed amount per pixel to the right. A pixel's texture
  // coordinates are the row's start plus the step times the pixels passed, never a running sum:
  // a float sum drifts by hundredths of a texel across a wide row, which is enough for a
  // one-to-one copy of a picture to blend in its neighbouring texels.
  const double dw0 = static_cast<double>(stepX[0]) * inverseArea;
  const double dw1 = static_cast<double>(stepX[1]) * inverseArea;
  const double dw2 = static_cast<double>(stepX[2]) * inverseArea;
  const Vec2 duv{static_cast<float>(a.uv.x * dw0 + b.uv.x * dw1 + c.uv.x * dw2),
                 static_cast<float>(a.uv.y * dw0 + b.uv.y * dw1 + c.uv.y * dw2)};
  const bool flatColor = SameColor(a.color, b.color) && SameColor(a.color, c.color);
  const Color dcolor = Weighted(a.color, b.color, c.color, static_cast<float>(dw0),
                                static_cast<float>(dw1), static_cast<float>(dw2));
  const float invWidth = 1.0f / static_cast<float>(target.width);
  const float invHeight = 1.0f / static_cast<float>(target.height);
  const bool useStencil = target.stencil != nullptr && draw.stencil.active();
  const StencilState& stencilState = draw.stencil;
  const MaterialView& material = *draw.material;
  const FragmentProgram fragment = draw.fragment;

  FragIn in;
  for (int y = y0; y <= y1; ++y) {
    const FixedPoint start{static_cast<std::int64_t>(x0) * kSubpixel + kHalfPixel,
                           static_cast<std::int64_t>(y) * kSubpixel + kHalfPixel};
    std::int64_t e[3];
    for (int i = 0; i < 3; ++i) e[i] = EdgeValue(edgeFrom[i], edgeTo[i], start);
    // The weights at the row's first pixel, from the exact edge values.
    const double w0 = static_cast<double>(e[0]) * inverseArea;
    const double w1 = static_cast<double>(e[1]) * inverseArea;
    const double w2 = static_cast<double>(e[2]) * inverseArea;
    for (int i = 0; i < 3; ++i) e[i] += tri.bias[i];
    const Vec2 rowUV{static_cast<float>(a.uv.x * w0 + b.uv.x * w1 + c.uv.x * w2),
                     static_cast<float>(a.uv.y * w0 + b.uv.y * w1 + c.uv.y * w2)};
    float steps = 0.0f;
    Color color = a.color;
    if (!flatColor) {
      color = Weighted(a.color, b.color, c.color, static_cast<float>(w0), static_cast<float>(w1),
                       static_cast<float>(w2));
    }
    const std::size_t rowStart =
        static_cast<std::size_t>(y) * static_cast<std::size_t>(target.width);
    in.position.y = static_cast<float>(y) + 0.5f;
    in.targetUV.y = in.position.y * invHeight;
    for (int x = x0; x <= x1; ++x) {
      if ((e[0] | e[1] | e[2]) >= 0) {
        const std::size_t index = rowStart + static_cast<std::size_t>(x);
        std::uint8_t* stencil = useStencil ? target.stencil + index : nullptr;
        if (stencil == nullptr ||
            Compare(stencilState.compare, stencilState.reference & stencilState.readMask,
                    *stencil & stencilState.readMask)) {
          in.uv = {rowUV.x + duv.x * steps, rowUV.y + duv.y * steps};
          in.color = color;
          in.position.x = static_cast<float>(x) + 0.5f;
          in.targetUV.x = in.position.x * invWidth;
          const Color out = fragment(in, material);
          if (out.a >= 0.0f) {  // a negative alpha discards the fragment
            if (stencil != nullptr) {
              *stencil = ApplyStencilOp(stencilState.pass, *stencil, stencilState);
            }
            if (draw.colorWrite) {
              WritePixel<kBlend, kBytes>(target.color + index * kBytes, target.format, out);
            }
          }
        } else {
          *stencil = ApplyStencilOp(stencilState.fail, *stencil, stencilState);
        }
      }
      e[0] += stepX[0];
      e[1] += stepX[1];
      e[2] += stepX[2];
      steps += 1.0f;
      if (!flatColor) color += dcolor;
    }
  }
}

template <int kBytes>
void ScanWithBytes(const RasterTarget& target, int firstRow, int endRow, const RasterDraw& draw,
                   const TriangleSetup& tri) {
  switch (draw.blend) {
    case BlendMode::Alpha:
      return ScanTriangle<BlendMode::Alpha, kBytes>(target, firstRow, endRow, draw, tri);
    case BlendMode::Premultiplied:
      return ScanTriangle<BlendMode::Premultiplied, kBytes>(target, firstRow, endRow, draw, tri);
    case BlendMode::Additive:
      return ScanTriangle<BlendMode::Additive, kBytes>(target, firstRow, endRow, draw, tri);
    case BlendMode::Multiply:
      return ScanTriangle<BlendMode::Multiply, kBytes>(target, firstRow, endRow, draw, tri);
    case BlendMode::Opaque:
      return ScanTriangle<BlendMode::Opaque, kBytes>(target, firstRow, endRow, draw, tri);
  }
}

void PaintDraw(const RasterTarget& target, int firstRow, int endRow, const RasterDraw& draw) {
  const std::size_t triangleCount = draw.indices.size() / 3;
  const bool fourBytes = BytesPerPixel(target.format) == 4;
  for (std::size_t t = 0; t < triangleCount; ++t) {
    const std::uint32_t i0 = draw.indices[t * 3];
    const std::uint32_t i1 = draw.indices[t * 3 + 1];
    const std::uint32_t i2 = draw.indices[t * 3 + 2];
    if (i0 >= draw.vertices.size() || i1 >= draw.vertices.size() || i2 >= draw.vertices.size()) {
      continue;
    }
    // Triangles well clear of the band are passed over before the exact setup.
    const float top = std::max(
        {draw.vertices[i0].position.y, draw.vertices[i1].position.y, draw.vertices[i2].position.y});
    const float bottom = std::min(
        {draw.vertices[i0].position.y, draw.vertices[i1].position.y, draw.vertices[i2].position.y});
    if (top < static_cast<float>(firstRow) - 1.0f || bottom > static_cast<float>(endRow) + 1.0f) {
      continue;
    }
    TriangleSetup setup;
    if (!Setup(draw.vertices[i0], draw.vertices[i1], draw.vertices[i2], setup)) continue;
    if (fourBytes) {
      ScanWithBytes<4>(target, firstRow, endRow, draw, setup);
    } else {
      ScanWithBytes<1>(target, firstRow, endRow, draw, setup);
    }
  }
}

bool SamplesTarget(const RasterTarget& target, std::span<const RasterDraw> draws) {
  for (const RasterDraw& draw : draws) {
    if (draw.material == nullptr) continue;
    for (int i = 0; i < draw.material->count(); ++i) {
      if (draw.material->Texture(i).data == target.color) return true;
    }
  }
  return false;
}

void PaintRows(const RasterTarget& target, std::span<const RasterDraw> draws, int firstRow,
               int endRow) {
  for (const RasterDraw& draw : draws) {
    if (draw.fragment == nullptr || draw.material == nullptr) continue;
    PaintDraw(target, firstRow, endRow, draw);
  }
}

}  // namespace

Color Rasterizer::Blend(BlendMode mode, Color src, Color dst) {
  switch (mode) {
    case BlendMode::Alpha: {
      const float keep = 1.0f - src.a;
      return {src.r * src.a + dst.r * keep, src.g * src.a + dst.g * keep,
              src.b * src.a + dst.b * keep, src.a + dst.a * keep};
    }
    case BlendMode::Premultiplied: {
      const float keep = 1.0f - src.a;
      return {src.r + dst.r * keep, src.g + dst.g * keep, src.b + dst.b * keep,
              src.a + dst.a * keep};
    }
    case BlendMode::Additive:
      return {dst.r + src.r * src.a, dst.g + src.g * src.a, dst.b + src.b * src.a,
              std::min(dst.a + src.a, 1.0f)};
    case BlendMode::Multiply:
      return src * dst;
    case BlendMode::Opaque:
      return src;
  }
  return src;
}

void Rasterizer::Draw(const RasterTarget& target, std::span<const RasterDraw> draws,
                      bool allowParallel) {
  if (target.color == nullptr || target.width <= 0 || target.height <= 0 || draws.empty()) return;
  const long long pixels = static_cast<long long>(target.width) * target.height;
  const int bands = (target.height + kBandRows - 1) / kBandRows;
  if (!allowParallel || pixels < kParallelPixels || bands < 2 || SamplesTarget(target, draws)) {
    PaintRows(target, draws, 0, target.height);
    return;
  }
  Workers::ParallelFor(static_cast<std::size_t>(bands), [&](std::size_t band) {
    const int first = static_cast<int>(band) * kBandRows;
    PaintRows(target, draws, first, std::min(first + kBandRows, target.height));
  });
}

void Rasterizer::Clear(const RasterTarget& target, bool clearColor, Color color, bool clearStencil,
                       std::uint8_t stencilValue) {
  const std::size_t pixels = static_cast<std::size_t>(std::max(target.width, 0)) *
                             static_cast<std::size_t>(std::max(target.height, 0));
  if (clearColor && target.color != nullptr) FillPixels(target.color, pixels, target.format, color);
  if (clearStencil && target.stencil != nullptr) std::memset(target.stencil, stencilValue, pixels);
}

}  // namespace engine
