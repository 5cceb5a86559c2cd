#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/graphics/texture2d.h"
#include "engine/math/bounds.h"
#include "engine/math/rect.h"
#include "engine/math/vec2.h"
#include "engine/math/vec4.h"

namespace engine {

// FullRect draws the whole rectangle; Tight draws the smallest rectangle holding every pixel
// that is not fully transparent, grown by the extrusion.
enum class SpriteMeshType : std::uint8_t { FullRect, Tight };

// A rectangle of a texture drawn as a quad of world size rect / pixelsPerUnit around its pivot.
// Geometry is in local units: a point (px, py) of the texture, in pixels, sits at
// ((px, py) - rect.position - pivot) / pixelsPerUnit.
class Sprite : public Object {
 public:
  // `rect` in texture pixels must lie inside the texture; `pivot` is normalised over the rect
  // ((0.5, 0.5) is its centre); `border` is the sliced border (left, bottom, right, top) in
  // pixels. std::invalid_argument for a rect outside the texture, an empty rect, a
  // pixelsPerUnit that is not positive or borders wider than the rect.
  Sprite(Texture2D& texture, const Rect& rect, Vec2 pivot, float pixelsPerUnit = 100.0f,
         std::uint32_t extrude = 1, SpriteMeshType meshType = SpriteMeshType::Tight,
         Vec4 border = {});
  Sprite(const Sprite& other) = default;

  // The same, owned by the object store (destroy it with Destroy).
  static Sprite& Create(Texture2D& texture, const Rect& rect, Vec2 pivot,
                        float pixelsPerUnit = 100.0f, std::uint32_t extrude = 1,
                        SpriteMeshType meshType = SpriteMeshType::Tight, Vec4 border = {});

  Texture2D* texture() const { return _texture.get(); }
  const Rect& rect() const { return _rect; }
  const Rect& textureRect() const { return _rect; }
  // In pixels from the rect's bottom-left corner.
  Vec2 pivot() const { return _pivot; }
  float pixelsPerUnit() const { return _pixelsPerUnit; }
  // Left, bottom, right, top, in pixels.
  Vec4 border() const { return _border; }
  SpriteMeshType meshType() const { return _meshType; }

  // The drawn mesh: positions in local units, texture coordinates, counter-clockwise triangles.
  const std::vector<Vec2>& vertices() const { return _vertices; }
  const std::vector<Vec2>& uv() const { return _uv; }
  const std::vector<std::uint16_t>& triangles() const { return _triangles; }
  // The full rect around the pivot, in local units (z extent 0).
  const Bounds& bounds() const { return _bounds; }

  // Outlines for 2D colliders, in local units. Without authored ones there is one: the rect.
  int GetPhysicsShapeCount() const { return static_cast<int>(_physicsShapes.size()); }
  const std::vector<Vec2>& GetPhysicsShape(int index) const;
  const std::vector<std::vector<Vec2>>& physicsShapes() const { return _physicsShapes; }
  // Shapes in texture pixels relative to the rect's bottom-left corner (the form image metadata
  // uses); an empty list brings back the rect.
  void OverridePhysicsShapes(std::span<const std::vector<Vec2>> shapesInPixels);

  std::string_view typeName() const override { return "Sprite"; }

 private:
  void BuildMesh(std::uint32_t extrude);
  Vec2 ToLocal(Vec2 texturePixel) const;

  Ref<Texture2D> _texture;
  Rect _rect;
  Vec2 _pivot;
  float _pixelsPerUnit = 100.0f;
  Vec4 _border;
  SpriteMeshType _meshType = SpriteMeshType::Tight;
  std::vector<Vec2> _vertices;
  std::vector<Vec2> _uv;
  std::vector<std::uint16_t> _triangles;
  Bounds _bounds;
  std::vector<std::vector<Vec2>> _physicsShapes;
};

}  // namespace engine
