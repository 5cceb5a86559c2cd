/*
 * Cuts a sprite drawn at a chosen size into quads, each pairing a local rectangle with the texture
 * rectangle it shows. The two axes are worked out separately: MakeAxis finds the edges and
 * borders, SlicedSpans or TiledSpans cuts them into spans, and Combine crosses the x spans with
 * the y spans. Finished quads are appended to the caller's list, which is not cleared first.
 */
#include "sprite_geometry.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {
namespace {

// One axis of a sliced or tiled sprite: edges in local units and in texture coordinates.
struct Axis {
  float start;      // local coordinate of the low edge
  float size;       // drawn size
  float lowBorder;  // in local units, shrunk to fit
  float highBorder;
  float uvStart, uvLowInner, uvHighInner, uvEnd;
  float middleTile;  // the middle's own size in local units
};

Axis MakeAxis(float rectPos, float rectSize, float pivot, float lowPixels, float highPixels,
              float pixelsPerUnit, float textureSize, float drawnSize) {
  Axis axis{};
  axis.size = drawnSize;
  // The pivot keeps its fraction of the drawn size, so the sprite grows around it: a pivot at 32
  // of 64 pixels, drawn 4 units wide, starts at -2.
  axis.start = -pivot / rectSize * drawnSize;
  float low = lowPixels / pixelsPerUnit;
  float high = highPixels / pixelsPerUnit;
  // Borders that do not fit shrink in proportion.
  if (low + high > std::abs(drawnSize) && low + high > 0.0f) {
    // Borders of 1 and 3 units on a drawn size of 2 become 0.5 and 1.5, leaving no middle. Only
    // the local sizes shrink; the texture coordinates below still span the full borders, so their
    // image is squeezed rather than cropped.
    const float scale = std::abs(drawnSize) / (low + high);
    low *= scale;
    high *= scale;
  }
  axis.lowBorder = low;
  axis.highBorder = high;
  axis.uvStart = rectPos / textureSize;
  axis.uvLowInner = (rectPos + lowPixels) / textureSize;
  axis.uvHighInner = (rectPos + rectSize - highPixels) / textureSize;
  axis.uvEnd = (rectPos + rectSize) / textureSize;
  // Uses the unshrunk borders, so a tile has the same size at any drawn size. It is 0 when the
  // borders fill the rect, and TiledSpans then leaves the middle out, since it divides by this
  // value.
  axis.middleTile = (rectSize - lowPixels - highPixels) / pixelsPerUnit;
  return axis;
}

struct Span {
  float from, to;      // local
  float uvFrom, uvTo;  // texture
};

// The three spans of a sliced axis, leaving out empty ones.
void SlicedSpans(const Axis& a, std::vector<Span>& out) {
  out.clear();
  const float end = a.start + a.size;
  const float innerLow = a.start + a.lowBorder;
  const float innerHigh = end - a.highBorder;
  if (a.lowBorder > 0.0f) out.push_back({a.start, innerLow, a.uvStart, a.uvLowInner});
  // The whole middle is one span, so its image stretches or shrinks with the drawn size.
  if (innerHigh > innerLow) out.push_back({innerLow, innerHigh, a.uvLowInner, a.uvHighInner});
  if (a.highBorder > 0.0f) out.push_back({innerHigh, end, a.uvHighInner, a.uvEnd});
}

// The borders, with the middle cut into tiles.
void TiledSpans(const Axis& a, std::vector<Span>& out, int limit) {
  out.clear();
  const float end = a.start + a.size;
  const float innerLow = a.start + a.lowBorder;
  const float innerHigh = end - a.highBorder;
  if (a.lowBorder > 0.0f) out.push_back({a.start, innerLow, a.uvStart, a.uvLowInner});
  if (innerHigh > innerLow && a.middleTile > 0.0f) {
    for (float from = innerLow; from < innerHigh && static_cast<int>(out.size()) < limit;
         from += a.middleTile) {
      const float to = std::min(from + a.middleTile, innerHigh);
      // A cut tile shows the matching share of the image instead of squeezing all of it in: a
      // middle of 2.5 units with tiles of 1 gives parts 1, 1 and 0.5.
      const float part = (to - from) / a.middleTile;
      out.push_back({from, to, a.uvLowInner, a.uvLowInner + (a.uvHighInner - a.uvLowInner) * part});
    }
  }
  if (a.highBorder > 0.0f) out.push_back({innerHigh, end, a.uvHighInner, a.uvEnd});
}

void Combine(const std::vector<Span>& xs, const std::vector<Span>& ys,
             std::vector<SpriteQuad>& out) {
  // Rows go from low y to high y, and an axis without spans yields no quads.
  for (const Span& y : ys) {
    for (const Span& x : xs) {
      out.push_back({Rect::MinMaxRect(x.from, y.from, x.to, y.to),
                     Rect::MinMaxRect(x.uvFrom, y.uvFrom, x.uvTo, y.uvTo)});
    }
  }
}

Axis AxisX(const Sprite& sprite, float drawn) {
  // Without a texture the divisor is 1, which keeps the division defined and the local geometry
  // usable.
  const Texture2D* texture = sprite.texture();
  return MakeAxis(sprite.rect().x, sprite.rect().width, sprite.pivot().x, sprite.border().x,
                  sprite.border().z, sprite.pixelsPerUnit(),
                  static_cast<float>(texture != nullptr ? texture->width() : 1), drawn);
}

Axis AxisY(const Sprite& sprite, float drawn) {
  const Texture2D* texture = sprite.texture();
  return MakeAxis(sprite.rect().y, sprite.rect().height, sprite.pivot().y, sprite.border().y,
                  sprite.border().w, sprite.pixelsPerUnit(),
                  static_cast<float>(texture != nullptr ? texture->height() : 1), drawn);
}

}  // namespace

void SlicedQuads(const Sprite& sprite, Vec2 size, std::vector<SpriteQuad>& out) {
  std::vector<Span> xs;
  std::vector<Span> ys;
  SlicedSpans(AxisX(sprite, size.x), xs);
  SlicedSpans(AxisY(sprite, size.y), ys);
  Combine(xs, ys, out);
}

bool TiledQuads(const Sprite& sprite, Vec2 size, int maxTiles, std::vector<SpriteQuad>& out) {
  std::vector<Span> xs;
  std::vector<Span> ys;
  // The budget is shared evenly through its square root, rounded down: 1000 allows 31 per axis, so
  // at most 961 middle tiles. The floor of 1 keeps a tiny budget from giving a limit of 0.
  const int perAxis = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(maxTiles))));
  const Axis ax = AxisX(sprite, size.x);
  const Axis ay = AxisY(sprite, size.y);
  TiledSpans(ax, xs, perAxis);
  TiledSpans(ay, ys, perAxis);
  Combine(xs, ys, out);
  const auto wanted = [](const Axis& a) {
    const float middle = a.size - a.lowBorder - a.highBorder;
    return a.middleTile > 0.0f ? std::ceil(middle / a.middleTile) : 0.0f;
  };
  return wanted(ax) <= static_cast<float>(perAxis) && wanted(ay) <= static_cast<float>(perAxis);
}

}  // namespace engine::detail
