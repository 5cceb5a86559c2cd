#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"

namespace engine {
class Mesh;
}  // namespace engine

namespace Zarn::Game::LearnWrite {

struct SpriteMeshVertex {
  engine::Vec3 position;
  engine::Vec2 uv;
  engine::Color color;
};

// The vertex and index lists of a mesh rebuilt often. Clearing keeps the capacity, so a mesh that
// is rebuilt every frame allocates only while it grows past its largest size so far.
class SplineMeshCache {
 public:
  SplineMeshCache();

  void AddVertex(const SpriteMeshVertex& v);
  // Two triangles per cell of a grid of rowsCount rows of columnsCount vertices, laid out row by
  // row: with a = i × columnsCount + j and b = a + columnsCount, (a, b + 1, a + 1) and (a, b, b +
  // 1).
  void BuildGridIndices(std::int32_t columnsCount, std::int32_t rowsCount);
  void Clear();
  // Writes the lists into the mesh, emptying its triangles first so that old indices never
  // point past a shorter new vertex list.
  void Apply(engine::Mesh& mesh) const;

  const std::vector<engine::Vec3>& vertices() const { return _vertices; }
  const std::vector<engine::Vec2>& uvs() const { return _uvs; }
  const std::vector<engine::Color>& colors() const { return _colors; }
  const std::vector<std::int32_t>& triangles() const { return _triangles; }

 private:
  std::vector<engine::Vec3> _vertices;
  std::vector<engine::Vec2> _uvs;
  std::vector<engine::Color> _colors;
  std::vector<std::int32_t> _triangles;
};

}  // namespace Zarn::Game::LearnWrite
