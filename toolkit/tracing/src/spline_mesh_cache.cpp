/*
 * Collects a ribbon's vertices and indices and hands them to the engine mesh. A rebuild runs
 * Clear, AddVertex for each vertex row by row, BuildGridIndices and then Apply.
 */
#include "toolkit/tracing/spline_mesh_cache.h"

#include <span>

#include "engine/graphics/mesh.h"

namespace Zarn::Game::LearnWrite {

SplineMeshCache::SplineMeshCache() {
  _vertices.reserve(100);
  _uvs.reserve(100);
  _colors.reserve(100);
  _triangles.reserve(200);
}

// The three lists grow together, so one index addresses the same vertex in each.
void SplineMeshCache::AddVertex(const SpriteMeshVertex& v) {
  _vertices.push_back(v.position);
  _colors.push_back(v.color);
  _uvs.push_back(v.uv);
}

void SplineMeshCache::BuildGridIndices(std::int32_t columnsCount, std::int32_t rowsCount) {
  for (std::int32_t i = 0; i + 1 < rowsCount; ++i) {
    for (std::int32_t j = 0; j + 1 < columnsCount; ++j) {
      const std::int32_t a = i * columnsCount + j;
      const std::int32_t b = a + columnsCount;
      // With 5 columns the first cell has a = 0 and b = 5, giving (0, 6, 1) and (0, 5, 6). Indices
      // count from vertex 0, so the grid must start the list.
      _triangles.insert(_triangles.end(), {a, b + 1, a + 1, a, b, b + 1});
    }
  }
}

void SplineMeshCache::Clear() {
  _vertices.clear();
  _uvs.clear();
  _colors.clear();
  _triangles.clear();
}

void SplineMeshCache::Apply(engine::Mesh& mesh) const {
  mesh.SetTriangles(std::span<const std::int32_t>{});
  mesh.SetVertices(_vertices);
  mesh.SetUV(_uvs);
  mesh.SetColors(_colors);
  mesh.SetTriangles(_triangles);
}

}  // namespace Zarn::Game::LearnWrite
