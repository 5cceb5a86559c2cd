#pragma once

// The CPU rasterizer: triangles in target pixels, drawn with a fragment program, a stencil test
// and a blend. It takes plain data only (pixel pointers, vertices, resolved material values), so
// tiles of one target can be drawn on the engine's worker threads.
//
// Rules:
// - Vertices are snapped to 1/256 pixel. A pixel is covered when its centre lies inside the
//   triangle; a centre exactly on an edge belongs to the triangle only when the edge is a left
//   edge or a top edge (rows count upwards, so a top edge is a horizontal edge at the larger
//   y). Two triangles sharing an edge therefore cover each pixel along it exactly once.
// - Either winding is drawn; degenerate triangles draw nothing.
// - Texture coordinates and colours are interpolated linearly (orthographic views need no
//   perspective correction).
// - Per covered pixel, in draw order: the stencil test, the fragment program, discard (negative
//   alpha), the stencil pass operation, then the blend into the colour (unless colour writes
//   are off).
// - Draws are applied in the order given. A large target is split into bands of rows drawn in
//   parallel; every pixel sees the same operations in the same order either way, and the
//   arithmetic of a pixel does not depend on the band, so the result is the same pixels as a
//   single-threaded draw.
// - Each row of a triangle is solved for the run of pixels it covers, and the run is shaded as a
//   whole: the engine's own fragment kinds (RasterDraw::kind) without a call per pixel.

#include <cstdint>
#include <memory>
#include <span>

#include "engine/graphics/shader.h"
#include "engine/graphics/texture_format.h"
#include "engine/math/color.h"
#include "engine/math/vec2.h"

namespace engine {

struct RasterVertex {
  Vec2 position;  // in target pixels, (0, 0) the bottom-left corner of the target
  Vec2 uv;
  Color color;
};

struct RasterTarget {
  std::uint8_t* color = nullptr;    // width x height pixels in `format`'s storage
  std::uint8_t* stencil = nullptr;  // width x height bytes, or null: no stencil
  int width = 0;
  int height = 0;
  TextureFormat format = TextureFormat::ARGB32;
};

struct RasterDraw {
  std::span<const RasterVertex> vertices;
  std::span<const std::uint32_t> indices;  // three per triangle, into `vertices`
  FragmentProgram fragment = nullptr;
  // The shader's kind: for the engine's own the rasterizer shades without calling `fragment`.
  FragmentKind kind = FragmentKind::Program;
  const MaterialView* material = nullptr;
  BlendMode blend = BlendMode::Alpha;
  StencilState stencil;
  bool colorWrite = true;
};

// What to clear before drawing, as Rasterizer::Clear takes it.
struct RasterClear {
  bool color = false;
  Color value;
  bool stencil = false;
  std::uint8_t stencilValue = 0;
};

// Buffers a draw fills and throws away, kept by whoever draws every frame so that a steady frame
// allocates nothing.
class RasterScratch {
 public:
  RasterScratch();
  ~RasterScratch();
  RasterScratch(const RasterScratch&) = delete;
  RasterScratch& operator=(const RasterScratch&) = delete;

 private:
  friend class Rasterizer;
  struct Buffers;
  std::unique_ptr<Buffers> _buffers;
};

class Rasterizer {
 public:
  // Targets of at least this many pixels are drawn in bands on the workers.
  static constexpr int kParallelPixels = 256 * 256;
  static constexpr int kBandRows = 32;

  // Draws everything, in order. With `allowParallel` a large target goes to the workers, unless
  // a draw samples the target itself (then the draw order within the frame decides what it
  // reads, which only a single pass keeps).
  static void Draw(const RasterTarget& target, std::span<const RasterDraw> draws,
                   bool allowParallel = true);
  // Clears, then draws. Each band is cleared just before it is drawn, on the thread that draws
  // it, so the clear costs one pass over memory that the draws find in the cache.
  static void Draw(const RasterTarget& target, const RasterClear& clear,
                   std::span<const RasterDraw> draws, RasterScratch* scratch = nullptr,
                   bool allowParallel = true);

  // Fills the colour (and the stencil with `stencilValue` when asked).
  static void Clear(const RasterTarget& target, bool clearColor, Color color, bool clearStencil,
                    std::uint8_t stencilValue = 0);

  // Blends one colour into another by the mode (also used by copies).
  static Color Blend(BlendMode mode, Color src, Color dst);
};

}  // namespace engine
