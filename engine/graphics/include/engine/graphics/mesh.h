#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"

namespace engine {

// Vertices with optional per-vertex attributes, and triangles in one or more sub-meshes (one per
// material of a renderer). The attribute lists are empty or as long as the vertex list; an
// assignment that would break that, or triangles that name vertices the mesh does not have, is
// refused with a logged error and the mesh stays as it was.
class Mesh : public Object {
 public:
  Mesh() = default;
  Mesh(const Mesh& other) = default;

  const std::vector<Vec3>& vertices() const { return _vertices; }
  // Shrinking below what the triangles use is refused; a different count drops the attributes
  // that no longer match.
  bool SetVertices(std::span<const Vec3> vertices);
  int vertexCount() const { return static_cast<int>(_vertices.size()); }

  const std::vector<Vec2>& uv() const { return _uv; }
  bool SetUV(std::span<const Vec2> uv);
  const std::vector<Vec2>& uv2() const { return _uv2; }
  bool SetUV2(std::span<const Vec2> uv);
  const std::vector<Vec3>& normals() const { return _normals; }
  bool SetNormals(std::span<const Vec3> normals);
  const std::vector<Color>& colors() const { return _colors; }
  bool SetColors(std::span<const Color> colors);
  std::vector<Color32> colors32() const;
  bool SetColors32(std::span<const Color32> colors);

  int subMeshCount() const { return static_cast<int>(_subMeshes.size()); }
  // Adds empty sub-meshes or drops the last ones.
  void SetSubMeshCount(int count);
  // Sub-mesh 0's triangles, or the given one's: three indices per triangle.
  const std::vector<std::int32_t>& triangles() const { return GetTriangles(0); }
  bool SetTriangles(std::span<const std::int32_t> triangles) { return SetTriangles(triangles, 0); }
  const std::vector<std::int32_t>& GetTriangles(int subMesh) const;
  // Grows the sub-mesh count when `subMesh` is past it.
  bool SetTriangles(std::span<const std::int32_t> triangles, int subMesh);

  // The box around the vertices; kept until RecalculateBounds (or a vertex assignment, which
  // recalculates it).
  const Bounds& bounds() const { return _bounds; }
  void SetBounds(const Bounds& bounds) { _bounds = bounds; }
  void RecalculateBounds();

  // A hint for meshes rewritten often; it changes nothing here but is kept for callers.
  void MarkDynamic() { _dynamic = true; }
  bool isDynamic() const { return _dynamic; }

  // No vertices, attributes or triangles; one empty sub-mesh.
  void Clear();

  std::string_view typeName() const override { return "Mesh"; }

 private:
  template <class T>
  bool SetAttribute(std::vector<T>& list, std::span<const T> values, std::string_view what);
  std::int32_t HighestIndex() const;

  std::vector<Vec3> _vertices;
  std::vector<Vec2> _uv;
  std::vector<Vec2> _uv2;
  std::vector<Vec3> _normals;
  std::vector<Color> _colors;
  std::vector<std::vector<std::int32_t>> _subMeshes{1};
  Bounds _bounds;
  bool _dynamic = false;
};

}  // namespace engine
