#pragma once

// Painting the runs of pixels a triangle covers in one row. The shading is a template
// parameter: the engine's own fragment kinds are computed inline, and only a draw with a program
// of its own calls it, once per pixel. Draws without a stencil, with colour writes, in alpha or
// opaque blending onto a four-byte target take the vector loop; the rest go pixel by pixel with
// the stencil test and the general blend. Both do the arithmetic of the scalar fragment and
// blend code operation for operation, so which loop drew a pixel never changes it.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/graphics/pixel_view.h"
#include "engine/graphics/rasterizer.h"
#include "engine/graphics/shader.h"
#include "pixel4.h"
#include "pixel_bytes.h"
#include "raster_triangle.h"

namespace engine::detail {

inline constexpr float kByteScale = 1.0f / 255.0f;

// What one row's pixels start from at the run's `left` column, and how they change to the right.
struct RowStart {
  Vec2 uv;
  Color color;
};

// The attribute steps one pixel to the right, the same for every row of a triangle.
struct TriangleSteps {
  Vec2 duv;
  Color dcolor;
  bool flatColor;
};

// Exact equality (Color's == is approximate).
inline bool SameColor(const Color& a, const Color& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// The colour at barycentric weights (w0, w1, w2) of the three vertex colours.
inline Color Weighted(const Color& a, const Color& b, const Color& c, float w0, float w1,
                      float w2) {
  return {a.r * w0 + b.r * w1 + c.r * w2, a.g * w0 + b.g * w1 + c.g * w2,
          a.b * w0 + b.b * w1 + c.b * w2, a.a * w0 + b.a * w1 + c.a * w2};
}

// The attributes at weights (w0, w1, w2) of the triangle's vertices: texture coordinates summed
// in double, the colour in float.
inline void AttributesAt(const TriangleSetup& tri, double w0, double w1, double w2, Vec2& uv,
                         Color& color) {
  const RasterVertex& a = *tri.attributes[0];
  const RasterVertex& b = *tri.attributes[1];
  const RasterVertex& c = *tri.attributes[2];
  uv = {static_cast<float>(a.uv.x * w0 + b.uv.x * w1 + c.uv.x * w2),
        static_cast<float>(a.uv.y * w0 + b.uv.y * w1 + c.uv.y * w2)};
  color = Weighted(a.color, b.color, c.color, static_cast<float>(w0), static_cast<float>(w1),
                   static_cast<float>(w2));
}

// Each vertex's weight changes by a fixed amount per pixel to the right. A pixel's texture
// coordinates are the row's start plus the step times the pixels passed, never a running sum:
// a float sum drifts by hundredths of a texel across a wide row, which is enough for a
// one-to-one copy of a picture to blend in its neighbouring texels.
inline TriangleSteps StepsOf(const TriangleSetup& tri) {
  TriangleSteps steps;
  AttributesAt(tri, static_cast<double>(tri.stepX[0]) * tri.inverseArea,
               static_cast<double>(tri.stepX[1]) * tri.inverseArea,
               static_cast<double>(tri.stepX[2]) * tri.inverseArea, steps.duv, steps.dcolor);
  const Color& a = tri.attributes[0]->color;
  steps.flatColor =
      SameColor(a, tri.attributes[1]->color) && SameColor(a, tri.attributes[2]->color);
  return steps;
}

// The weights at the row's first column, from its exact edge values.
inline RowStart RowStartOf(const TriangleSetup& tri, const TriangleSteps& steps,
                           const RowRun& run) {
  RowStart start;
  AttributesAt(tri, static_cast<double>(run.edge[0]) * tri.inverseArea,
               static_cast<double>(run.edge[1]) * tri.inverseArea,
               static_cast<double>(run.edge[2]) * tri.inverseArea, start.uv, start.color);
  if (steps.flatColor) start.color = tri.attributes[0]->color;
  return start;
}

// The colour `pixels` steps to the right of the row's start: a running sum, as it always was.
inline Color ColorAfter(Color color, const TriangleSteps& steps, int pixels) {
  if (steps.flatColor) return color;
  for (int i = 0; i < pixels; ++i) color += steps.dcolor;
  return color;
}

// Shading, scalar, from a full fragment: the program itself, or one of the engine's kinds.
struct ProgramShade {
  FragmentProgram program;
  const MaterialView* material;
  Color operator()(const FragIn& in) const { return program(in, *material); }
};

struct TextureTimesColorShade {
  const MaterialView* material;
  Color operator()(const FragIn& in) const {
    return material->Sample(BuiltinShaders::kMainTex, in.uv) * in.color *
           material->GetColor(BuiltinShaders::kColor);
  }
};

struct TextureShade {
  const MaterialView* material;
  Color operator()(const FragIn& in) const {
    return material->Sample(BuiltinShaders::kMainTex, in.uv);
  }
};

struct MaterialColorShade {
  const MaterialView* material;
  Color operator()(const FragIn&) const { return material->GetColor(BuiltinShaders::kColor); }
};

inline bool Compare(CompareFunction function, std::uint8_t reference, std::uint8_t stored) {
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

inline std::uint8_t ApplyStencilOp(StencilOp op, std::uint8_t stored, const StencilState& state) {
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

// Blends into and stores one pixel of a target with kBytes bytes per pixel.
template <BlendMode kBlend, int kBytes>
void WritePixel(std::uint8_t* pixel, TextureFormat format, Color out) {
  if constexpr (kBlend != BlendMode::Opaque) {
    const Color dst = kBytes == 4 ? Color(static_cast<float>(pixel[0]) * kByteScale,
                                          static_cast<float>(pixel[1]) * kByteScale,
                                          static_cast<float>(pixel[2]) * kByteScale,
                                          static_cast<float>(pixel[3]) * kByteScale)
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

// What every run of one draw shares.
struct SpanDraw {
  const RasterTarget* target;
  const RasterDraw* draw;
  bool useStencil;
  float invWidth;
  float invHeight;
};

// Pixel by pixel: the stencil test, the fragment, discard, the stencil operation, the blend.
template <BlendMode kBlend, int kBytes, class Shade>
void PaintRunGeneral(const SpanDraw& span, const Shade& shade, int y, const RowRun& run,
                     const RowStart& start, const TriangleSteps& steps) {
  const RasterTarget& target = *span.target;
  const RasterDraw& draw = *span.draw;
  const StencilState& stencilState = draw.stencil;
  const std::size_t rowStart = static_cast<std::size_t>(y) * static_cast<std::size_t>(target.width);
  FragIn in;
  in.position.y = static_cast<float>(y) + 0.5f;
  in.targetUV.y = in.position.y * span.invHeight;
  Color color = ColorAfter(start.color, steps, run.first - run.left);
  for (int x = run.first; x <= run.last; ++x) {
    const std::size_t index = rowStart + static_cast<std::size_t>(x);
    std::uint8_t* stencil = span.useStencil ? target.stencil + index : nullptr;
    if (stencil == nullptr ||
        Compare(stencilState.compare, stencilState.reference & stencilState.readMask,
                *stencil & stencilState.readMask)) {
      const float passed = static_cast<float>(x - run.left);
      in.uv = {start.uv.x + steps.duv.x * passed, start.uv.y + steps.duv.y * passed};
      in.color = color;
      in.position.x = static_cast<float>(x) + 0.5f;
      in.targetUV.x = in.position.x * span.invWidth;
      const Color out = shade(in);
      if (out.a >= 0.0f) {  // a negative alpha discards the fragment
        if (stencil != nullptr)
          *stencil = ApplyStencilOp(stencilState.pass, *stencil, stencilState);
        if (draw.colorWrite) {
          WritePixel<kBlend, kBytes>(target.color + index * kBytes, target.format, out);
        }
      }
    } else {
      *stencil = ApplyStencilOp(stencilState.fail, *stencil, stencilState);
    }
    if (!steps.flatColor) color += steps.dcolor;
  }
}

// Samplers of a four-byte texture (or of none) in vector form, the arithmetic of PixelView's.
struct BilinearTexels {
  const PixelView* view;
  Pixel4 operator()(float u, float v) const {
    const PixelView& t = *view;
    const float fx = u * static_cast<float>(t.width) - 0.5f;
    const float fy = v * static_cast<float>(t.height) - 0.5f;
    const int x0 = PixelView::FloorIndex(fx);
    const int y0 = PixelView::FloorIndex(fy);
    const Pixel4 tx = Splat(fx - static_cast<float>(x0));
    const Pixel4 ty = Splat(fy - static_cast<float>(y0));
    const std::size_t width = static_cast<std::size_t>(t.width);
    const std::size_t row0 = static_cast<std::size_t>(t.WrapY(y0)) * width;
    const std::size_t row1 = static_cast<std::size_t>(t.WrapY(y0 + 1)) * width;
    const std::size_t xa = static_cast<std::size_t>(t.WrapX(x0));
    const std::size_t xb = static_cast<std::size_t>(t.WrapX(x0 + 1));
    const Pixel4 p00 = LoadBytes(t.data + (row0 + xa) * 4);
    const Pixel4 p10 = LoadBytes(t.data + (row0 + xb) * 4);
    const Pixel4 p01 = LoadBytes(t.data + (row1 + xa) * 4);
    const Pixel4 p11 = LoadBytes(t.data + (row1 + xb) * 4);
    const Pixel4 bottom = p00 + (p10 - p00) * tx;
    const Pixel4 top = p01 + (p11 - p01) * tx;
    return (bottom + (top - bottom) * ty) * Splat(kByteScale);
  }
};

struct PointTexels {
  const PixelView* view;
  Pixel4 operator()(float u, float v) const {
    const PixelView& t = *view;
    const int x = t.WrapX(PixelView::FloorIndex(u * static_cast<float>(t.width)));
    const int y = t.WrapY(PixelView::FloorIndex(v * static_cast<float>(t.height)));
    const std::size_t index = static_cast<std::size_t>(y) * static_cast<std::size_t>(t.width) +
                              static_cast<std::size_t>(x);
    return LoadBytes(t.data + index * 4) * Splat(kByteScale);
  }
};

// A material slot sampled the way MaterialView::Sample does: scale and offset, then the texels.
template <class Texels>
struct SlotSampler {
  Texels texels;
  Vec4 scaleOffset;
  Pixel4 operator()(Vec2 uv) const {
    return texels(uv.x * scaleOffset.x + scaleOffset.z, uv.y * scaleOffset.y + scaleOffset.w);
  }
};

struct ConstantSampler {
  Pixel4 value;
  Pixel4 operator()(Vec2) const { return value; }
};

// Vector shading of the engine's kinds: a sample, times the vertex colour and the material's.
template <class Sampler>
struct VectorShade {
  Sampler sample;
  FragmentKind kind;
  Pixel4 materialColor;
  Pixel4 operator()(Vec2 uv, const Pixel4& vertexColor) const {
    switch (kind) {
      case FragmentKind::TextureTimesColor:
        return sample(uv) * vertexColor * materialColor;
      case FragmentKind::Texture:
        return sample(uv);
      default:
        return materialColor;
    }
  }
};

// Pixel (x, y) of a four-byte target.
inline std::uint8_t* FourBytePixel(const RasterTarget& target, int x, int y) {
  return target.color + (static_cast<std::size_t>(y) * static_cast<std::size_t>(target.width) +
                         static_cast<std::size_t>(x)) *
                            4;
}

// The vector loop: no stencil, colour writes on, alpha or opaque blending, four-byte target.
template <BlendMode kBlend, class Shade>
void PaintRunVector(const SpanDraw& span, const Shade& shade, int y, const RowRun& run,
                    const RowStart& start, const TriangleSteps& steps) {
  static_assert(kBlend == BlendMode::Alpha || kBlend == BlendMode::Opaque);
  const RasterTarget& target = *span.target;
  const bool opaqueAlpha = target.format == TextureFormat::RGB24;
  std::uint8_t* pixel = FourBytePixel(target, run.first, y);
  const Color first = ColorAfter(start.color, steps, run.first - run.left);
  Pixel4 color = FromColor(first);
  const Pixel4 dcolor = FromColor(steps.dcolor);
  for (int x = run.first; x <= run.last; ++x, pixel += 4) {
    const float passed = static_cast<float>(x - run.left);
    const Pixel4 out =
        shade(Vec2{start.uv.x + steps.duv.x * passed, start.uv.y + steps.duv.y * passed}, color);
    if (!steps.flatColor) color += dcolor;
    if (!(out[3] >= 0.0f)) continue;  // a negative alpha discards the fragment
    if constexpr (kBlend == BlendMode::Alpha) {
      const Pixel4 dst = LoadBytes(pixel) * Splat(kByteScale);
      StoreBytes(pixel, out * AlphaFactor(out) + dst * Splat(1.0f - out[3]), opaqueAlpha);
    } else {
      StoreBytes(pixel, out, opaqueAlpha);
    }
  }
}

// A run of one colour: a shade that samples nothing, under one vertex colour. The vector loop's
// arithmetic with the shade and its alpha factor worked out once for the run.
template <BlendMode kBlend>
void PaintConstantRun(const SpanDraw& span, const Pixel4& out, int y, const RowRun& run) {
  static_assert(kBlend == BlendMode::Alpha || kBlend == BlendMode::Opaque);
  const RasterTarget& target = *span.target;
  const bool opaqueAlpha = target.format == TextureFormat::RGB24;
  std::uint8_t* pixel = FourBytePixel(target, run.first, y);
  const int count = run.last - run.first + 1;
  if constexpr (kBlend == BlendMode::Alpha) {
    const Pixel4 source = out * AlphaFactor(out);
    const Pixel4 keep = Splat(1.0f - out[3]);
    for (int i = 0; i < count; ++i, pixel += 4) {
      StoreBytes(pixel, source + LoadBytes(pixel) * Splat(kByteScale) * keep, opaqueAlpha);
    }
  } else {
    std::uint8_t bytes[4];
    StoreBytes(bytes, out, opaqueAlpha);
    std::uint32_t bits;
    std::memcpy(&bits, bytes, 4);
    for (int i = 0; i < count; ++i, pixel += 4) std::memcpy(pixel, &bits, 4);
  }
}

}  // namespace engine::detail
