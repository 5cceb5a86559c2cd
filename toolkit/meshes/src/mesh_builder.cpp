/*
 * Generates each shape in two passes: vertices in a fixed order, then triangles whose indices are
 * computed from that order, so the two loops must change together. Closed shapes repeat their
 * first points at the end, because the texture coordinate there differs from the one at the start.
 * Starting a shape sets the index base and a flag for default hooks, which the vertices appended
 * afterwards rely on.
 */
#include "toolkit/meshes/mesh_builder.h"

#include <cmath>
#include <cstddef>

#include "engine/math/mathf.h"
#include "toolkit/meshes/vector_extensions_s.h"

namespace ZarnGeometry::Core::MeshBuilders {

using engine::Vec2;
using engine::Vec3;

namespace {

// The angle step of the rings, as the content was authored against.
constexpr float kRingPi = 3.1415927f;

// From `from` towards `to` by t clamped to [0, 1].
float Along(float from, float to, float t) {
  return from + engine::Mathf::Clamp01(t) * (to - from);
}

// Whether the hook still holds its default function.
template <class Function, class Pointer>
bool Holds(const Function& hook, Pointer function) {
  // target() gives a pointer only when the hook stores exactly this function pointer type. A
  // lambda that does the same as the default is therefore not recognised and is simply called for
  // each vertex.
  const Pointer* held = hook.template target<Pointer>();
  return held != nullptr && *held == function;
}

}  // namespace

void MeshBuilder::StartShape() {
  // Must run before the shape's first vertex is appended, or its triangles would point past their
  // own vertices.
  StartSubMesh();
  _defaultHooks = Holds(vertexFunc, &DummyVertexFunc) && Holds(colorFunc, &DummyColorFunc) &&
                  Holds(uvFunc, &DummyUvFunc);
}

void MeshBuilder::AddHooked(Vec3 position, Vec2 uv) {
  if (_defaultHooks) {
    vertexBuilder.Add(position, uv, color);
    return;
  }
  const Vec3 p = vertexFunc(position);
  const Vec2 mapped = uvFunc(p, uv);
  vertexBuilder.Add(p, mapped, colorFunc(p, color));
}

void MeshBuilder::Plane(const engine::Bounds& bounds, std::int32_t countX, std::int32_t countY) {
  StartShape();
  // Also keeps the divisions by the counts below from dividing by zero.
  if (countX < 1 || countY < 1) return;
  const Vec3 min = bounds.min();
  const Vec3 max = bounds.max();
  for (std::int32_t i = 0; i <= countY; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(countY);
    const float y = inverseYOrder ? Along(max.y, min.y, t) : Along(min.y, max.y, t);
    // Flipped along with y, so the texture stays in place on the box: v is 0 at min.y in either
    // order. Reversing just one axis does turn the triangles' winding round, since the index
    // pattern is unchanged.
    const float v = inverseYOrder ? 1.0f - t : t;
    for (std::int32_t j = 0; j <= countX; ++j) {
      const float s = static_cast<float>(j) / static_cast<float>(countX);
      const float x = inverseXOrder ? Along(max.x, min.x, s) : Along(min.x, max.x, s);
      const float u = inverseXOrder ? 1.0f - s : s;
      AddHooked({x, y, 0.0f}, {u, v});
    }
  }
  for (std::int32_t i = 0; i < countY; ++i) {
    for (std::int32_t j = 0; j < countX; ++j) {
      // With countX 2, the second cell of the first row has a = 1, b = 2, c = 4, d = 5 and gives
      // (1, 2, 5) and (1, 5, 4), or (1, 2, 4) and (2, 5, 4) with the other diagonal.
      const std::int32_t a = i * (countX + 1) + j;
      const std::int32_t b = a + 1;
      const std::int32_t c = a + countX + 1;
      const std::int32_t d = c + 1;
      if (inverseDiagonal) {
        indexBuilder.Add(a, b, c).Add(b, d, c);
      } else {
        indexBuilder.Add(a, b, d).Add(a, d, c);
      }
    }
  }
}

void MeshBuilder::Poly(Vec2 /*center*/, std::span<const Vec2> vertices, float thickness,
                       float tilesCount) {
  StartShape();
  const std::size_t n = vertices.size();
  if (n == 0) return;
  const auto next = [n](std::size_t k) { return k + 1 == n ? 0 : k + 1; };
  const auto previous = [n](std::size_t k) { return k == 0 ? n - 1 : k - 1; };

  float length = 0.0f;
  for (std::size_t k = 0; k < n; ++k) length += Vec2::Distance(vertices[k], vertices[next(k)]);

  float travelled = 0.0f;
  for (std::size_t k = 0; k <= n; ++k) {
    const std::size_t at = k == n ? 0 : k;
    const Vec2 d1 = (vertices[at] - vertices[previous(at)]).normalized();
    const Vec2 d2 = (vertices[next(at)] - vertices[at]).normalized();
    // The sum of the incoming and outgoing directions points along the corner's average heading,
    // and its quarter turn is the side where u is 0. The offset is half the thickness at every
    // corner, however sharp the turn.
    const Vec2 normal = VectorExtensionsS::Rotate90ccw(d1 + d2).normalized();
    const Vec2 side = normal * (thickness / 2.0f);
    if (k > 0) travelled += Vec2::Distance(vertices[k - 1], vertices[at]);
    const float distance = k == n ? length : travelled;
    // A unit square with tilesCount 2 gets v = 0, 0.5, 1, 1.5 and 2. A whole tilesCount lets a
    // repeating texture meet itself at the seam.
    const float v = length > 0.0f ? distance * tilesCount / length : 0.0f;
    AddHooked(Vec3(vertices[at] + side), {0.0f, v});
    AddHooked(Vec3(vertices[at] - side), {1.0f, v});
  }
  for (std::size_t k = 0; k < n; ++k) {
    const auto j = static_cast<std::int32_t>(2 * k);
    indexBuilder.Add(j, j + 1, j + 3).Add(j, j + 3, j + 2);
  }
}

void MeshBuilder::Ellipse(Vec3 center, Vec2 r, float thickness, std::int32_t segmentsCount) {
  StartShape();
  if (segmentsCount < 1) return;
  const Vec2 outer = r + Vec2(thickness, thickness) / 2.0f;
  const Vec2 inner = r - Vec2(thickness, thickness) / 2.0f;
  Vec3 firstInner;
  Vec3 firstOuter;
  for (std::int32_t i = 0; i <= segmentsCount; ++i) {
    const float along = static_cast<float>(i) / static_cast<float>(segmentsCount);
    // The last pass keeps these saved first points, so the ring closes without a rounding gap. The
    // hooks run on them a second time and must return the same position for the ring to stay
    // closed.
    Vec3 innerPoint = firstInner;
    Vec3 outerPoint = firstOuter;
    if (i < segmentsCount) {
      const float angle = along * kRingPi * 2.0f;
      const float cos = std::cos(angle);
      const float sin = std::sin(angle);
      innerPoint = {center.x + inner.x * cos, center.y + inner.y * sin, center.z};
      outerPoint = {center.x + outer.x * cos, center.y + outer.y * sin, center.z};
      if (i == 0) {
        firstInner = innerPoint;
        firstOuter = outerPoint;
      }
    }
    AddHooked(innerPoint, {0.0f, along});
    AddHooked(outerPoint, {1.0f, along});
  }
  for (std::int32_t i = 0; i < segmentsCount; ++i) {
    const std::int32_t j = 2 * i;
    indexBuilder.Add(j, j + 1, j + 3).Add(j, j + 3, j + 2);
  }
}

void MeshBuilder::Ellipse(Vec3 center, Vec2 r, float thickness, float smooth,
                          std::int32_t segmentsCount) {
  // The hook flag is not needed here, as the vertices go straight to the vertex builder; just the
  // index base has to be set.
  StartSubMesh();
  _ellipseBuilder.Build(*this, center, r, thickness, smooth, segmentsCount);
}

}  // namespace ZarnGeometry::Core::MeshBuilders
