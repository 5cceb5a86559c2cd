/*
 * Turns a rectangle of a texture into a sprite with local-space bounds, a four-corner mesh with
 * texture coordinates, and physics outlines. The constructor validates its input and then sets the
 * pivot before anything else, since bounds, mesh and outlines all go through ToLocal, which reads
 * it. The mesh is built once there, while the outlines can be replaced later.
 */
#include "engine/graphics/sprite.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/object_store.h"

namespace engine {
namespace {

std::string Describe(const Texture2D& texture) {
  return texture.name().empty() ? std::string("the texture") : "texture '" + texture.name() + "'";
}

// The smallest whole-pixel rectangle of `rect` holding every pixel with some alpha, or an empty
// rect when all are transparent.
Rect OpaqueRect(const Texture2D& texture, const Rect& rect) {
  const int x0 = static_cast<int>(std::floor(rect.x));
  const int y0 = static_cast<int>(std::floor(rect.y));
  const int x1 = static_cast<int>(std::ceil(rect.xMax()));
  const int y1 = static_cast<int>(std::ceil(rect.yMax()));
  // The limits start inverted, so a scan that finds no visible pixel leaves maxX below minX.
  int minX = x1, minY = y1, maxX = x0 - 1, maxY = y0 - 1;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      if (texture.GetPixel(x, y).a <= 0.0f) continue;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
  }
  if (maxX < minX) return {};
  // The far edges lie one past the last pixel: visible columns 3 to 5 give xMin 3 and xMax 6.
  return Rect::MinMaxRect(static_cast<float>(minX), static_cast<float>(minY),
                          static_cast<float>(maxX + 1), static_cast<float>(maxY + 1));
}

}  // namespace

Sprite::Sprite(Texture2D& texture, const Rect& rect, Vec2 pivot, float pixelsPerUnit,
               std::uint32_t extrude, SpriteMeshType meshType, Vec4 border)
    : Object(texture.name()),
      _texture(texture),
      _rect(rect),
      _pixelsPerUnit(pixelsPerUnit),
      _border(border),
      _meshType(meshType) {
  // The negated comparisons also reject a NaN size, which would slip through a plain <= 0 test.
  if (!(rect.width > 0.0f) || !(rect.height > 0.0f) || rect.x < 0.0f || rect.y < 0.0f ||
      rect.xMax() > static_cast<float>(texture.width()) ||
      rect.yMax() > static_cast<float>(texture.height())) {
    throw std::invalid_argument("the sprite rect lies outside " + Describe(texture));
  }
  if (!(pixelsPerUnit > 0.0f)) {
    throw std::invalid_argument("a sprite of " + Describe(texture) +
                                " needs a positive pixelsPerUnit");
  }
  // x and z are taken from the width, y and w from the height. Borders that exactly fill the rect
  // are allowed and leave a middle of size 0.
  if (border.x < 0 || border.y < 0 || border.z < 0 || border.w < 0 ||
      border.x + border.z > rect.width || border.y + border.w > rect.height) {
    throw std::invalid_argument("the sprite borders are wider than its rect in " +
                                Describe(texture));
  }
  // The pivot arrives as a fraction of the rect and is kept in pixels: 0.5 of a width of 64 is 32.
  // At 100 pixels per unit the local x range then runs from -0.32 to 0.32.
  _pivot = {pivot.x * rect.width, pivot.y * rect.height};
  const Vec2 low = ToLocal(_rect.min());
  const Vec2 high = ToLocal(_rect.max());
  _bounds.SetMinMax({low.x, low.y, 0.0f}, {high.x, high.y, 0.0f});
  BuildMesh(extrude);
  // An empty list selects the rect itself as the outline.
  OverridePhysicsShapes({});
}

Sprite& Sprite::Create(Texture2D& texture, const Rect& rect, Vec2 pivot, float pixelsPerUnit,
                       std::uint32_t extrude, SpriteMeshType meshType, Vec4 border) {
  return ObjectStore::Create<Sprite>(texture, rect, pivot, pixelsPerUnit, extrude, meshType,
                                     border);
}

Vec2 Sprite::ToLocal(Vec2 texturePixel) const {
  // The pivot lands on the local origin, so flips and rotations turn about it.
  return (texturePixel - _rect.position() - _pivot) / _pixelsPerUnit;
}

// Both mesh types yield a single quad; Tight only shrinks it to the visible pixels. A sprite with
// no visible pixel keeps its full rect.
void Sprite::BuildMesh(std::uint32_t extrude) {
  Rect drawn = _rect;
  if (_meshType == SpriteMeshType::Tight) {
    const Rect opaque = OpaqueRect(*_texture, _rect);
    if (opaque.width > 0.0f) {
      const float grow = static_cast<float>(extrude);
      // Growth stops at the sprite's own rect, so the quad never reaches pixels outside it:
      // visible columns 10 to 20 with extrude 2 in a rect from 9 to 40 are drawn from 9 to 22.
      drawn = Rect::MinMaxRect(std::max(opaque.xMin() - grow, _rect.xMin()),
                               std::max(opaque.yMin() - grow, _rect.yMin()),
                               std::min(opaque.xMax() + grow, _rect.xMax()),
                               std::min(opaque.yMax() + grow, _rect.yMax()));
    }
  }
  const Texture2D& texture = *_texture;
  const Vec2 corners[4] = {
      drawn.min(), {drawn.xMax(), drawn.yMin()}, {drawn.xMin(), drawn.yMax()}, drawn.max()};
  _vertices.clear();
  _uv.clear();
  for (const Vec2& corner : corners) {
    _vertices.push_back(ToLocal(corner));
    _uv.push_back({corner.x / static_cast<float>(texture.width()),
                   corner.y / static_cast<float>(texture.height())});
  }
  // Bottom-left, bottom-right, top-left, top-right: two counter-clockwise triangles.
  _triangles = {0, 1, 2, 2, 1, 3};
}

const std::vector<Vec2>& Sprite::GetPhysicsShape(int index) const {
  if (index < 0 || index >= GetPhysicsShapeCount()) {
    throw std::out_of_range("sprite '" + name() + "' has no physics shape " +
                            std::to_string(index));
  }
  return _physicsShapes[static_cast<std::size_t>(index)];
}

// Points count from the rect's lower corner, not the texture's, so the rect position is added
// before ToLocal takes it off again. The input must not refer to this sprite's own outlines,
// because those are cleared before it is read.
void Sprite::OverridePhysicsShapes(std::span<const std::vector<Vec2>> shapesInPixels) {
  _physicsShapes.clear();
  for (const std::vector<Vec2>& shape : shapesInPixels) {
    std::vector<Vec2>& local = _physicsShapes.emplace_back();
    for (const Vec2& point : shape) local.push_back(ToLocal(point + _rect.position()));
  }
  if (_physicsShapes.empty()) {
    // The corners run counter-clockwise, and this fallback means a sprite has at least one
    // outline.
    _physicsShapes.push_back({ToLocal(_rect.min()), ToLocal({_rect.xMax(), _rect.yMin()}),
                              ToLocal(_rect.max()), ToLocal({_rect.xMin(), _rect.yMax()})});
  }
}

}  // namespace engine
