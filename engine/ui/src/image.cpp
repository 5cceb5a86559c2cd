/*
 * Draws a sprite, or a plain coloured rectangle without one, in the way the image type asks for.
 * Draw opens a run on the context, fits the area to the sprite's aspect where that applies, finds
 * the sprite's part of the texture, and hands both rectangles to the routine for the type. Those
 * routines cut area and texture coordinates by matching fractions and emit quads or, for radial
 * fills, triangles. Drawing does not change the image.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/math/mathf.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

// Canvas units per sprite pixel: a sprite of 100 pixels per unit is drawn one to one.
float UnitsPerPixel(const Sprite& sprite) {
  // 200 pixels per unit gives 0.5, so a 64 pixel sprite is 32 canvas units wide. A density of zero
  // or less falls back to 1 instead of dividing by it.
  return sprite.pixelsPerUnit() > 0.0f ? 100.0f / sprite.pixelsPerUnit() : 1.0f;
}

// The part of `outer` that fraction t0..t1 of it covers, along one axis.
Rect Part(const Rect& outer, int axis, float t0, float t1) {
  Rect part = outer;
  if (axis == 0) {
    part.x = outer.x + outer.width * t0;
    part.width = outer.width * (t1 - t0);
  } else {
    part.y = outer.y + outer.height * t0;
    part.height = outer.height * (t1 - t0);
  }
  return part;
}

float Fraction(float amount) { return std::isnan(amount) ? 0.0f : Mathf::Clamp01(amount); }

}  // namespace

void Image::Describe(TypeBuilder<Image>& b) {
  b.name("Engine.UI.Image")
      .base<Graphic>()
      .field("sprite", &Image::_sprite)
      .field("type", &Image::_type)
      .field("fillMethod", &Image::_fillMethod)
      .field("fillOrigin", &Image::_fillOrigin)
      .field("fillAmount", &Image::_fillAmount)
      .field("fillClockwise", &Image::_fillClockwise)
      .field("preserveAspect", &Image::_preserveAspect);
}

// Limited again on reading, as the field registered in Describe is the raw one.
float Image::fillAmount() const { return Fraction(_fillAmount); }

void Image::SetFillAmount(float amount) { _fillAmount = Fraction(amount); }

Rect Image::SpriteUv() const {
  const Sprite* drawn = _sprite.get();
  // The full 0..1 range stands in when there is no texture whose size could be divided by.
  if (drawn == nullptr || drawn->texture() == nullptr) return Rect(0, 0, 1, 1);
  const Rect& r = drawn->textureRect();
  const auto w = static_cast<float>(drawn->texture()->width());
  const auto h = static_cast<float>(drawn->texture()->height());
  // Pixels to texture fractions: a rect at x 64, 32 wide, in a 256 wide texture gives x 0.25 and
  // width 0.125.
  return Rect(r.x / w, r.y / h, r.width / w, r.height / h);
}

Rect Image::DrawnRect(const Rect& laidOut) const {
  Rect area = laidOut;
  const Sprite* drawn = _sprite.get();
  const bool keepsAspect = _type == ImageType::Simple || _type == ImageType::Filled;
  if (!_preserveAspect || !keepsAspect || drawn == nullptr || area.width <= 0.0f ||
      area.height <= 0.0f) {
    return area;
  }
  const float spriteAspect = drawn->rect().width / drawn->rect().height;
  const float areaAspect = area.width / area.height;
  // Taken before the size changes, since shrinking a side moves the centre. SetCenter then puts it
  // back.
  const Vec2 centre = area.center();
  if (spriteAspect > areaAspect) {
    // The sprite is relatively wider, so the width stays and the height shrinks. A 200x100 sprite
    // in a 100x100 area is drawn 100x50. The other branch does the same with the sides exchanged,
    // so the result never exceeds the area.
    area.height = area.width / spriteAspect;
  } else {
    area.width = area.height * spriteAspect;
  }
  area.SetCenter(centre);
  return area;
}

void Image::Draw(UiDrawContext& draw) const {
  const Sprite* drawn = _sprite.get();
  // Has to precede the draw calls below, because the context ignores polygons until a run has
  // begun.
  draw.Begin(materialForRendering(), drawn != nullptr ? drawn->texture() : nullptr);
  const Rect area = DrawnRect(draw.rect());
  const Rect uv = SpriteUv();
  // A sprite without borders has nothing to slice and is drawn as one stretched quad.
  const bool bordered = drawn != nullptr && drawn->border() != Vec4();
  switch (_type) {
    case ImageType::Simple:
      draw.AddQuad(area, uv, color());
      break;
    case ImageType::Sliced:
      if (bordered) {
        DrawSliced(draw, area, uv);
      } else {
        draw.AddQuad(area, uv, color());
      }
      break;
    case ImageType::Tiled:
      if (drawn != nullptr) {
        DrawTiled(draw, area, uv);
      } else {
        draw.AddQuad(area, uv, color());
      }
      break;
    case ImageType::Filled:
      DrawFilled(draw, area, uv);
      break;
  }
}

void Image::DrawSliced(UiDrawContext& draw, const Rect& area, const Rect& uv) const {
  const Sprite& drawn = *_sprite;
  const Vec4 border = drawn.border();  // left, bottom, right, top in pixels
  const float units = UnitsPerPixel(drawn);
  // Borders that do not fit the rect shrink in proportion.
  float left = border.x * units;
  float right = border.z * units;
  float bottom = border.y * units;
  float top = border.w * units;
  if (left + right > area.width && left + right > 0.0f) {
    // Borders of 30 and 30 in a width of 40 are scaled by 40 / 60 to 20 each, so they meet without
    // overlapping.
    const float k = area.width / (left + right);
    left *= k;
    right *= k;
  }
  if (bottom + top > area.height && bottom + top > 0.0f) {
    const float k = area.height / (bottom + top);
    bottom *= k;
    top *= k;
  }
  const Rect& pixels = drawn.rect();
  const std::array<float, 4> xs{area.xMin(), area.xMin() + left, area.xMax() - right, area.xMax()};
  const std::array<float, 4> ys{area.yMin(), area.yMin() + bottom, area.yMax() - top, area.yMax()};
  // Texture cuts use the unshrunk border in pixels, so a shrunk border still shows its whole strip
  // of the sprite, only squeezed. A 10 pixel border on a 100 pixel sprite ends a tenth of the way
  // across.
  const std::array<float, 4> us{uv.xMin(), uv.xMin() + uv.width * border.x / pixels.width,
                                uv.xMax() - uv.width * border.z / pixels.width, uv.xMax()};
  const std::array<float, 4> vs{uv.yMin(), uv.yMin() + uv.height * border.y / pixels.height,
                                uv.yMax() - uv.height * border.w / pixels.height, uv.yMax()};
  for (std::size_t row = 0; row < 3; ++row) {
    for (std::size_t column = 0; column < 3; ++column) {
      const Rect quad = Rect::MinMaxRect(xs[column], ys[row], xs[column + 1], ys[row + 1]);
      // A zero border, or borders that use up the whole side, leave rows or columns with no size.
      if (quad.width <= 0.0f || quad.height <= 0.0f) continue;
      draw.AddQuad(quad, Rect::MinMaxRect(us[column], vs[row], us[column + 1], vs[row + 1]),
                   color());
    }
  }
}

void Image::DrawTiled(UiDrawContext& draw, const Rect& area, const Rect& uv) const {
  const Sprite& drawn = *_sprite;
  const float units = UnitsPerPixel(drawn);
  const float tileWidth = drawn.rect().width * units;
  const float tileHeight = drawn.rect().height * units;
  // Written as a negated test so that NaN sizes are turned away as well as zero and negative ones.
  if (!(tileWidth > 0.0f && tileHeight > 0.0f && area.width > 0.0f && area.height > 0.0f)) return;
  // Kept as doubles because the counts and their product can be far beyond an int. They are capped
  // before the casts further down.
  const double columns = std::ceil(area.width / tileWidth);
  const double rows = std::ceil(area.height / tileHeight);
  // Shared by all rows: each tile drawn takes one, and both loops end when it reaches zero.
  int budget = kMaxTiles;
  if (columns * rows > kMaxTiles) {
    Log::Warning("Image '" + name() + "': the tiled size needs more than " +
                 std::to_string(kMaxTiles) + " tiles; the rest are left out");
  }
  // Tiles are counted, not stepped to: a tile too small to move a coordinate as far from the
  // pivot as the rect's cannot stall the walk.
  const int rowCount = static_cast<int>(std::min(rows, double{kMaxTiles}));
  const int columnCount = static_cast<int>(std::min(columns, double{kMaxTiles}));
  for (int row = 0; row < rowCount && budget > 0; ++row) {
    const float y = area.yMin() + tileHeight * static_cast<float>(row);
    const float top = std::min(y + tileHeight, area.yMax());
    if (!(top > y)) break;
    const float v = (top - y) / tileHeight;
    for (int column = 0; column < columnCount && budget > 0; ++column, --budget) {
      const float x = area.xMin() + tileWidth * static_cast<float>(column);
      const float right = std::min(x + tileWidth, area.xMax());
      if (!(right > x)) break;
      // The last tile is cropped, not squeezed. For tiles 100 wide in an area of 250 there are
      // three columns, the last runs from 200 to 250, and u is 0.5, so it shows the left half of
      // the sprite.
      const float u = (right - x) / tileWidth;
      draw.AddQuad(Rect::MinMaxRect(x, y, right, top),
                   Rect(uv.x, uv.y, uv.width * u, uv.height * v), color());
    }
  }
}

void Image::DrawFilled(UiDrawContext& draw, const Rect& area, const Rect& uv) const {
  const float amount = fillAmount();
  // An empty fill adds no geometry. It also means that DrawRadial gets a sweep that is not zero.
  if (amount <= 0.0f) return;
  if (_fillMethod == FillMethod::Radial360) {
    DrawRadial(draw, area, uv);
    return;
  }
  const int axis = _fillMethod == FillMethod::Horizontal ? 0 : 1;
  // Origin 0 grows from the left or bottom, 1 from the right or top.
  const float t0 = _fillOrigin == 1 ? 1.0f - amount : 0.0f;
  const float t1 = _fillOrigin == 1 ? 1.0f : amount;
  // Area and texture are cut by the same fractions, so the sprite is uncovered rather than
  // stretched. A horizontal fill of 0.25 from origin 1 covers 0.75 to 1, the right quarter of
  // both.
  draw.AddQuad(Part(area, axis, t0, t1), Part(uv, axis, t0, t1), color());
}

void Image::DrawRadial(UiDrawContext& draw, const Rect& area, const Rect& uv) const {
  // The sweep runs in the unit square around the centre, so a corner is always at 45 degrees
  // whatever the rect's proportions, and is mapped onto the rect afterwards.
  const float originAngles[] = {-90.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
  // Origins outside the table are clamped to its ends.
  const float start = originAngles[std::clamp(_fillOrigin, 0, 3)];
  const float sweep = 360.0f * fillAmount() * (_fillClockwise ? -1.0f : 1.0f);
  const auto squarePoint = [](float degrees) {
    const float radians = degrees * Mathf::Deg2Rad;
    const Vec2 direction(std::cos(radians), std::sin(radians));
    // Dividing by the larger component pushes the point from the circle out to the square's edge:
    // at 45 degrees (0.71, 0.71) becomes (1, 1).
    const float reach = 1.0f / std::max(std::abs(direction.x), std::abs(direction.y));
    return direction * reach;
  };
  const auto corner = [&](Vec2 square) {
    // Maps -1..1 to 0..1, so the square's zero point lands on the middle of the rect and of the
    // texture part.
    const Vec2 t((square.x + 1.0f) * 0.5f, (square.y + 1.0f) * 0.5f);
    return UiVertex{{area.x + area.width * t.x, area.y + area.height * t.y},
                    {uv.x + uv.width * t.x, uv.y + uv.height * t.y},
                    color()};
  };
  // Boundary points: the start, every corner passed, the end.
  std::vector<float> angles{start};
  const float step = sweep < 0.0f ? -90.0f : 90.0f;
  // The nearest corner angle at or below the start, where corners lie at 45 degrees plus multiples
  // of 90. A counter-clockwise sweep moves on to the next one up. Starting at 90, clockwise begins
  // with 45 and counter-clockwise with 135.
  float nextCorner = 45.0f + 90.0f * std::floor((start - 45.0f) / 90.0f);
  if (sweep > 0.0f) nextCorner += 90.0f;
  if (nextCorner == start) nextCorner += step;
  // Passed corners must be boundary points, or a triangle would cut straight across them. A
  // clockwise half fill from 90 sweeps to -90 and gives 90, 45, -45, -90, which makes three
  // triangles.
  while ((sweep < 0.0f ? nextCorner > start + sweep : nextCorner < start + sweep)) {
    angles.push_back(nextCorner);
    nextCorner += step;
  }
  angles.push_back(start + sweep);
  const UiVertex centre = corner(Vec2::zero);
  for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
    UiVertex a = corner(squarePoint(angles[i]));
    UiVertex b = corner(squarePoint(angles[i + 1]));
    // A clockwise sweep lists its points in the opposite order, so swapping them gives both
    // directions the same winding.
    if (sweep < 0.0f) std::swap(a, b);  // counter-clockwise corners
    const std::array<UiVertex, 3> triangle{centre, a, b};
    draw.AddPolygon(triangle);
  }
}

}  // namespace engine
