#include "engine/graphics/rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/runtime/workers.h"
#include "pixel_bytes.h"
#include "raster_spans.h"
#include "raster_triangle.h"
#include "raster_unit_rows.h"

namespace engine {
namespace detail {
namespace {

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

// For a counter-clockwise triangle (rows counting upwards): a left edge runs downwards, a top
// edge is horizontal and runs to the left.
bool IsTopLeft(FixedPoint a, FixedPoint b) { return b.y < a.y || (a.y == b.y && b.x < a.x); }

}  // namespace

bool SetupTriangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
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
  out.bias[0] = IsTopLeft(p1, p2) ? 0 : -1;
  out.bias[1] = IsTopLeft(p2, p0) ? 0 : -1;
  out.bias[2] = IsTopLeft(p0, p1) ? 0 : -1;
  const FixedPoint from[3] = {p1, p2, p0};
  const FixedPoint to[3] = {p2, p0, p1};
  for (int i = 0; i < 3; ++i) {
    out.edgeFrom[i] = from[i];
    out.edgeTo[i] = to[i];
    out.stepX[i] = -(to[i].y - from[i].y) * kSubpixel;
  }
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

namespace {

// One triangle of one draw, set up once for every band; or two triangles that make an
// axis-aligned rectangle with one colour and texture coordinates that follow it, drawn as one:
// the rectangle's pixels are those of its two halves under the fill rule (left and top edges
// in), and its attributes those of the first half, extended.
struct TriangleJob {
  std::uint32_t draw;
  bool rect;
  TriangleSetup setup;  // for a rectangle, minX..maxY are its pixels
  TriangleSteps steps;
};

// Indices of a draw's triangle `t`, or false when one lies outside its vertices.
bool TriangleIndices(const RasterDraw& draw, std::size_t t, std::uint32_t (&out)[3]) {
  for (int k = 0; k < 3; ++k) {
    out[k] = draw.indices[t * 3 + static_cast<std::size_t>(k)];
    if (out[k] >= draw.vertices.size()) return false;
  }
  return true;
}

FixedPoint FixedOf(const RasterVertex& vertex) {
  return {ToFixed(vertex.position.x), ToFixed(vertex.position.y)};
}

bool SamePlace(FixedPoint a, FixedPoint b) { return a.x == b.x && a.y == b.y; }

// Whether the job's triangle (set up) and triangle `second` cover exactly an axis-aligned
// rectangle with affine texture coordinates and one colour; makes the job that rectangle if so.
bool RectangleOf(const RasterDraw& draw, const std::uint32_t (&second)[3], TriangleJob& job) {
  const TriangleSetup& tri = job.setup;
  // The second triangle has two corners of the first (the diagonal) and one of its own.
  FixedPoint places[3];
  int shared = 0;
  int own = -1;
  for (int k = 0; k < 3; ++k) {
    places[k] = FixedOf(draw.vertices[second[k]]);
    bool found = false;
    for (const FixedPoint& v : tri.v) found = found || SamePlace(places[k], v);
    if (found) {
      ++shared;
    } else {
      own = k;
    }
  }
  if (shared != 2 || own < 0) return false;
  const RasterVertex& d = draw.vertices[second[own]];
  const FixedPoint p = places[own];
  // The first triangle's corner opposite the diagonal, and the diagonal's two ends.
  int corner = -1;
  for (int k = 0; k < 3; ++k) {
    bool onDiagonal = false;
    for (int s = 0; s < 3; ++s) {
      if (s != own) onDiagonal = onDiagonal || SamePlace(tri.v[k], places[s]);
    }
    if (!onDiagonal) corner = k;
  }
  if (corner < 0) return false;
  const FixedPoint c = tri.v[corner];
  const FixedPoint e1 = tri.v[(corner + 1) % 3];
  const FixedPoint e2 = tri.v[(corner + 2) % 3];
  // Axis-aligned: the corner shares x with one diagonal end and y with the other, and the new
  // point is the corner mirrored through the diagonal's middle.
  const bool aligned = (c.x == e1.x && c.y == e2.y) || (c.x == e2.x && c.y == e1.y);
  if (!aligned || p.x != e1.x + e2.x - c.x || p.y != e1.y + e2.y - c.y) return false;
  if (c.x == p.x || c.y == p.y) return false;
  const RasterVertex& ca = *tri.attributes[corner];
  const RasterVertex& a1 = *tri.attributes[(corner + 1) % 3];
  const RasterVertex& a2 = *tri.attributes[(corner + 2) % 3];
  if (!SameColor(d.color, ca.color) || !SameColor(a1.color, ca.color) ||
      !SameColor(a2.color, ca.color)) {
    return false;
  }
  // The fourth corner's coordinates where the first half's plane puts them, to float rounding.
  const auto follows = [](float value, float end1, float end2, float at) {
    const float expected = end1 + end2 - at;
    return std::abs(value - expected) <=
           1e-6f * (std::abs(end1) + std::abs(end2) + std::abs(at) + 1.0f);
  };
  if (!follows(d.uv.x, a1.uv.x, a2.uv.x, ca.uv.x) || !follows(d.uv.y, a1.uv.y, a2.uv.y, ca.uv.y)) {
    return false;
  }
  const std::int64_t minFx = std::min(c.x, p.x);
  const std::int64_t maxFx = std::max(c.x, p.x);
  const std::int64_t minFy = std::min(c.y, p.y);
  const std::int64_t maxFy = std::max(c.y, p.y);
  // Centres on the left and top edges are in, those on the right and bottom ones out.
  job.setup.minX = static_cast<int>(-FloorDiv(-(minFx - kHalfPixel), kSubpixel));
  job.setup.maxX = static_cast<int>(-FloorDiv(-(maxFx - kHalfPixel), kSubpixel)) - 1;
  job.setup.minY = static_cast<int>(FloorDiv(minFy - kHalfPixel, kSubpixel)) + 1;
  job.setup.maxY = static_cast<int>(FloorDiv(maxFy - kHalfPixel, kSubpixel));
  job.rect = true;
  return true;
}

// The rows [firstRow, endRow) of one job, each row's run painted by `paint` (given where the
// row's attributes start, unless kStarts is false).
template <bool kStarts = true, class Paint>
void ScanRows(const RasterTarget& target, int firstRow, int endRow, const TriangleJob& job,
              Paint&& paint) {
  const TriangleSetup& tri = job.setup;
  const int x0 = std::max(tri.minX, 0);
  const int x1 = std::min(tri.maxX, target.width - 1);
  const int y0 = std::max(tri.minY, firstRow);
  const int y1 = std::min(tri.maxY, endRow - 1);
  if (x0 > x1 || y0 > y1) return;
  RowRun run;
  for (int y = y0; y <= y1; ++y) {
    if (job.rect) {
      run.left = run.first = x0;
      run.last = x1;
      const FixedPoint start{static_cast<std::int64_t>(x0) * kSubpixel + kHalfPixel,
                             static_cast<std::int64_t>(y) * kSubpixel + kHalfPixel};
      for (int i = 0; i < 3; ++i) run.edge[i] = EdgeValue(tri.edgeFrom[i], tri.edgeTo[i], start);
    } else if (!RowRunOf(tri, y, x0, x1, run)) {
      continue;
    }
    if constexpr (kStarts) {
      paint(y, run, RowStartOf(tri, job.steps, run));
    } else {
      paint(y, run);
    }
  }
}

template <BlendMode kBlend, int kBytes, class Shade>
void ScanGeneral(const SpanDraw& span, const Shade& shade, int firstRow, int endRow,
                 const TriangleJob& job) {
  ScanRows(*span.target, firstRow, endRow, job,
           [&](int y, const RowRun& run, const RowStart& start) {
             PaintRunGeneral<kBlend, kBytes>(span, shade, y, run, start, job.steps);
           });
}

template <BlendMode kBlend, int kBytes>
void ScanGeneralBlend(const SpanDraw& span, int firstRow, int endRow, const TriangleJob& job) {
  const RasterDraw& draw = *span.draw;
  switch (draw.kind) {
    case FragmentKind::TextureTimesColor:
      return ScanGeneral<kBlend, kBytes>(span, TextureTimesColorShade{draw.material}, firstRow,
                                         endRow, job);
    case FragmentKind::Texture:
      return ScanGeneral<kBlend, kBytes>(span, TextureShade{draw.material}, firstRow, endRow, job);
    case FragmentKind::MaterialColor:
      return ScanGeneral<kBlend, kBytes>(span, MaterialColorShade{draw.material}, firstRow, endRow,
                                         job);
    case FragmentKind::Program:
      break;
  }
  ScanGeneral<kBlend, kBytes>(span, ProgramShade{draw.fragment, draw.material}, firstRow, endRow,
                              job);
}

template <int kBytes>
void ScanGeneralBytes(const SpanDraw& span, int firstRow, int endRow, const TriangleJob& job) {
  switch (span.draw->blend) {
    case BlendMode::Alpha:
      return ScanGeneralBlend<BlendMode::Alpha, kBytes>(span, firstRow, endRow, job);
    case BlendMode::Premultiplied:
      return ScanGeneralBlend<BlendMode::Premultiplied, kBytes>(span, firstRow, endRow, job);
    case BlendMode::Additive:
      return ScanGeneralBlend<BlendMode::Additive, kBytes>(span, firstRow, endRow, job);
    case BlendMode::Multiply:
      return ScanGeneralBlend<BlendMode::Multiply, kBytes>(span, firstRow, endRow, job);
    case BlendMode::Opaque:
      return ScanGeneralBlend<BlendMode::Opaque, kBytes>(span, firstRow, endRow, job);
  }
}

template <BlendMode kBlend, class Sampler>
void ScanVector(const SpanDraw& span, const Sampler& sampler, int firstRow, int endRow,
                const TriangleJob& job) {
  const MaterialView& material = *span.draw->material;
  const VectorShade<Sampler> shade{sampler, span.draw->kind,
                                   FromColor(material.GetColor(BuiltinShaders::kColor))};
  ScanRows(*span.target, firstRow, endRow, job,
           [&](int y, const RowRun& run, const RowStart& start) {
             PaintRunVector<kBlend>(span, shade, y, run, start, job.steps);
           });
}

// Asks for the cache lines of `run`'s columns in row y, if the band has that row.
void PrefetchRun(const RasterTarget& target, std::size_t rowBytes, int y, int endRow,
                 const RowRun& run) {
  if (y >= std::min(endRow, target.height)) return;
  const std::uint8_t* row = target.color + static_cast<std::size_t>(y) * rowBytes;
  const std::uint8_t* end = row + static_cast<std::size_t>(run.last) * 4;
  for (const std::uint8_t* at = row + static_cast<std::size_t>(run.first) * 4; at <= end;
       at += 64) {
    __builtin_prefetch(at, 1);
  }
  __builtin_prefetch(end, 1);
}

// One colour throughout: a shade that samples nothing, under one vertex colour.
template <BlendMode kBlend>
void ScanConstant(const SpanDraw& span, const ConstantSampler& sampler, int firstRow, int endRow,
                  const TriangleJob& job) {
  const MaterialView& material = *span.draw->material;
  const VectorShade<ConstantSampler> shade{sampler, span.draw->kind,
                                           FromColor(material.GetColor(BuiltinShaders::kColor))};
  const Pixel4 out = shade(Vec2{}, FromColor(job.setup.attributes[0]->color));
  if (!(out[3] >= 0.0f)) return;  // every fragment discarded
  const RasterTarget& target = *span.target;
  const std::size_t rowBytes = static_cast<std::size_t>(target.width) * 4;
  ScanRows<false>(target, firstRow, endRow, job, [&](int y, const RowRun& run) {
    // Overlays are drawn over a finished frame that has left the cache: the rows a few ahead
    // are asked for while this one blends.
    if constexpr (kBlend == BlendMode::Alpha) PrefetchRun(target, rowBytes, y + 4, endRow, run);
    PaintConstantRun<kBlend>(span, out, y, run);
  });
}

// A texture's rows, as unit rows where they are one texel to a pixel.
template <BlendMode kBlend, class Texels>
void ScanTextured(const SpanDraw& span, const MaterialView::Slot& slot, int firstRow, int endRow,
                  const TriangleJob& job) {
  const MaterialView& material = *span.draw->material;
  const Color materialColor = material.GetColor(BuiltinShaders::kColor);
  const VectorShade<SlotSampler<Texels>> shade{
      {{&slot.texture}, slot.scaleOffset}, span.draw->kind, FromColor(materialColor)};
  const Color& vertexColor = job.setup.attributes[0]->color;
  if (!UnitRowsPossible(job.steps, vertexColor, materialColor, slot.texture, slot.scaleOffset)) {
    return ScanVector<kBlend>(span, shade.sample, firstRow, endRow, job);
  }
  const UnitShade unit = MakeUnitShade(span.draw->kind, vertexColor, materialColor);
#if defined(__SSE2__)
  if (job.rect && PaintUnitRect<kBlend>(span, unit, slot.texture, slot.scaleOffset, job.setup,
                                        job.steps, firstRow, endRow)) {
    return;
  }
#endif
  ScanRows(*span.target, firstRow, endRow, job,
           [&](int y, const RowRun& run, const RowStart& start) {
             PaintUnitRun<kBlend>(span, unit, slot.texture, slot.scaleOffset, y, run, start,
                                  job.steps, [&](int first, int last) {
                                    RowRun part = run;
                                    part.first = first;
                                    part.last = last;
                                    PaintRunVector<kBlend>(span, shade, y, part, start, job.steps);
                                  });
           });
}

template <BlendMode kBlend>
void ScanVectorBlend(const SpanDraw& span, int firstRow, int endRow, const TriangleJob& job) {
  const MaterialView::Slot& slot = span.draw->material->slot(BuiltinShaders::kMainTex);
  const PixelView& texture = slot.texture;
  if (span.draw->kind == FragmentKind::MaterialColor || texture.empty()) {
    const ConstantSampler sampler{FromColor(slot.fallback)};
    if (job.steps.flatColor) return ScanConstant<kBlend>(span, sampler, firstRow, endRow, job);
    return ScanVector<kBlend>(span, sampler, firstRow, endRow, job);
  }
  if (texture.filter == FilterMode::Point) {
    return ScanTextured<kBlend, PointTexels>(span, slot, firstRow, endRow, job);
  }
  ScanTextured<kBlend, BilinearTexels>(span, slot, firstRow, endRow, job);
}

// Whether the draw can take the vector loop: one of the engine's kinds, onto a four-byte target
// with nothing but colour to write, sampling a four-byte texture if any.
bool TakesVectorLoop(const SpanDraw& span) {
  const RasterDraw& draw = *span.draw;
  if (draw.kind == FragmentKind::Program || span.useStencil || !draw.colorWrite) return false;
  if (draw.blend != BlendMode::Alpha && draw.blend != BlendMode::Opaque) return false;
  if (BytesPerPixel(span.target->format) != 4) return false;
  if (draw.kind == FragmentKind::MaterialColor) return true;
  const PixelView& texture = draw.material->Texture(BuiltinShaders::kMainTex);
  return texture.empty() || BytesPerPixel(texture.format) == 4;
}

void ScanJob(const SpanDraw& span, bool vector, int firstRow, int endRow, const TriangleJob& job) {
  if (vector) {
    if (span.draw->blend == BlendMode::Alpha) {
      ScanVectorBlend<BlendMode::Alpha>(span, firstRow, endRow, job);
    } else {
      ScanVectorBlend<BlendMode::Opaque>(span, firstRow, endRow, job);
    }
  } else if (BytesPerPixel(span.target->format) == 4) {
    ScanGeneralBytes<4>(span, firstRow, endRow, job);
  } else {
    ScanGeneralBytes<1>(span, firstRow, endRow, job);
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

void ClearRows(const RasterTarget& target, const RasterClear& clear, int firstRow, int endRow) {
  const std::size_t width = static_cast<std::size_t>(target.width);
  const std::size_t first = static_cast<std::size_t>(firstRow) * width;
  const std::size_t pixels = static_cast<std::size_t>(endRow - firstRow) * width;
  if (clear.color && target.color != nullptr) {
    FillPixels(target.color + first * static_cast<std::size_t>(BytesPerPixel(target.format)),
               pixels, target.format, clear.value);
  }
  if (clear.stencil && target.stencil != nullptr) {
    std::memset(target.stencil + first, clear.stencilValue, pixels);
  }
}

}  // namespace
}  // namespace detail

struct RasterScratch::Buffers {
  std::vector<detail::TriangleJob> jobs;
  // The jobs that reach each band, in draw order: band b's are bandJobs[bandStart[b]..[b + 1]).
  std::vector<std::uint32_t> bandStart;
  std::vector<std::uint32_t> bandJobs;
  std::vector<std::uint32_t> bandFill;
  std::vector<detail::SpanDraw> spans;
  std::vector<std::uint8_t> vector;  // per draw: takes the vector loop
};

RasterScratch::RasterScratch() : _buffers(std::make_unique<Buffers>()) {}
RasterScratch::~RasterScratch() = default;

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
  if (draws.empty()) return;
  Draw(target, RasterClear{}, draws, nullptr, allowParallel);
}

void Rasterizer::Draw(const RasterTarget& target, const RasterClear& clear,
                      std::span<const RasterDraw> draws, RasterScratch* scratch,
                      bool allowParallel) {
  if (target.color == nullptr || target.width <= 0 || target.height <= 0) return;
  std::optional<RasterScratch> local;
  if (scratch == nullptr) scratch = &local.emplace();
  RasterScratch::Buffers& buffers = *scratch->_buffers;

  // Every triangle is set up once, in draw order; the bands pick the ones that reach them.
  std::vector<detail::TriangleJob>& jobs = buffers.jobs;
  std::vector<detail::SpanDraw>& spans = buffers.spans;
  std::vector<std::uint8_t>& vector = buffers.vector;
  jobs.clear();
  spans.clear();
  vector.clear();
  const float invWidth = 1.0f / static_cast<float>(target.width);
  const float invHeight = 1.0f / static_cast<float>(target.height);
  for (const RasterDraw& draw : draws) {
    const auto index = static_cast<std::uint32_t>(spans.size());
    spans.push_back(
        {&target, &draw, target.stencil != nullptr && draw.stencil.active(), invWidth, invHeight});
    const bool drawable = draw.fragment != nullptr && draw.material != nullptr;
    vector.push_back(drawable && detail::TakesVectorLoop(spans.back()) ? 1 : 0);
    if (!drawable) continue;
    const std::size_t triangleCount = draw.indices.size() / 3;
    for (std::size_t t = 0; t < triangleCount; ++t) {
      std::uint32_t corners[3];
      if (!detail::TriangleIndices(draw, t, corners)) continue;
      detail::TriangleJob& job = jobs.emplace_back();
      job.draw = index;
      job.rect = false;
      if (!detail::SetupTriangle(draw.vertices[corners[0]], draw.vertices[corners[1]],
                                 draw.vertices[corners[2]], job.setup)) {
        jobs.pop_back();
        continue;
      }
      job.steps = detail::StepsOf(job.setup);
      std::uint32_t next[3];
      if (t + 1 < triangleCount && detail::TriangleIndices(draw, t + 1, next) &&
          detail::RectangleOf(draw, next, job)) {
        ++t;  // both halves are in the job
      }
      if (job.setup.maxY < 0 || job.setup.minY >= target.height || job.setup.maxX < 0 ||
          job.setup.minX >= target.width) {
        jobs.pop_back();
      }
    }
  }

  const auto paint = [&](const detail::TriangleJob& job, int firstRow, int endRow) {
    detail::ScanJob(spans[job.draw], vector[job.draw] != 0, firstRow, endRow, job);
  };
  const long long pixels = static_cast<long long>(target.width) * target.height;
  const int bands = (target.height + kBandRows - 1) / kBandRows;
  if (!allowParallel || pixels < kParallelPixels || bands < 2 ||
      detail::SamplesTarget(target, draws)) {
    detail::ClearRows(target, clear, 0, target.height);
    for (const detail::TriangleJob& job : jobs) paint(job, 0, target.height);
    return;
  }
  // Each job into the bands its rows reach, counted first so the lists sit in one array.
  std::vector<std::uint32_t>& bandStart = buffers.bandStart;
  std::vector<std::uint32_t>& bandJobs = buffers.bandJobs;
  bandStart.assign(static_cast<std::size_t>(bands) + 1, 0);
  const auto bandsOf = [&](const detail::TriangleJob& job, int& first, int& last) {
    first = std::max(job.setup.minY, 0) / kBandRows;
    last = std::min(job.setup.maxY, target.height - 1) / kBandRows;
  };
  for (const detail::TriangleJob& job : jobs) {
    int first = 0;
    int last = 0;
    bandsOf(job, first, last);
    for (int b = first; b <= last; ++b) ++bandStart[static_cast<std::size_t>(b) + 1];
  }
  for (std::size_t b = 1; b < bandStart.size(); ++b) bandStart[b] += bandStart[b - 1];
  bandJobs.resize(bandStart.back());
  std::vector<std::uint32_t>& fill = buffers.bandFill;
  fill.assign(bandStart.begin(), bandStart.end() - 1);
  for (std::size_t j = 0; j < jobs.size(); ++j) {
    int first = 0;
    int last = 0;
    bandsOf(jobs[j], first, last);
    for (int b = first; b <= last; ++b) {
      bandJobs[fill[static_cast<std::size_t>(b)]++] = static_cast<std::uint32_t>(j);
    }
  }
  Workers::ParallelFor(static_cast<std::size_t>(bands), [&](std::size_t band) {
    const int first = static_cast<int>(band) * kBandRows;
    const int end = std::min(first + kBandRows, target.height);
    detail::ClearRows(target, clear, first, end);
    for (std::uint32_t k = bandStart[band]; k < bandStart[band + 1]; ++k) {
      paint(jobs[bandJobs[k]], first, end);
    }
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
