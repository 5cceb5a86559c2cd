/*
 * Builds a strip mesh between two splines. Both are sampled in world space and measured by length,
 * each row joins the points at the same fraction of the two lengths, and the vertices are then
 * taken into this object's local space. OnAfterDeserialize caps loaded segment counts from above,
 * while BuildMesh turns away counts below one. In that case, or when a spline is absent, the mesh
 * stays as it was.
 */
#include "toolkit/splines/zarn2_spline_mesh.h"

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "engine/graphics/mesh.h"
#include "engine/log/log.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"
#include "engine/reflect/type_builder.h"
#include "toolkit/splines/poly_length.h"
#include "toolkit/splines/spline_geometry.h"

namespace Zarn::Splines {

using engine::Vec2;
using engine::Vec3;

void Zarn2SplineMesh::Describe(engine::TypeBuilder<Zarn2SplineMesh>& b) {
  b.name(std::string(kEngineTypeName))
      .field("widthSegments", &Zarn2SplineMesh::widthSegments)
      .field("lengthSegments", &Zarn2SplineMesh::lengthSegments)
      .onAfterDeserialize(&Zarn2SplineMesh::OnAfterDeserialize);
}

void Zarn2SplineMesh::OnAfterDeserialize() {
  for (std::int32_t* count : {&widthSegments, &lengthSegments}) {
    if (*count <= kMaxSegments) continue;
    engine::Log::Error("Zarn2SplineMesh '" + name() + "': " + std::to_string(*count) +
                       " segments are above the limit of " + std::to_string(kMaxSegments) +
                       "; using " + std::to_string(kMaxSegments));
    *count = kMaxSegments;
  }
}

namespace {

// The spline's samples in world space, as a table of lengths along them.
Core::PolyLength<Vec3> WorldLengths(const ZarnSpline& spline, Core::ZarnSplineGeometry& geometry,
                                    std::vector<Vec3>& samples) {
  // geometry and samples are the caller's scratch and are overwritten by each call, so the left
  // table must not depend on them once the right one is built.
  spline.CopyToWorld(geometry);
  geometry.GetDrawVertices(samples, geometry.detail());
  return {samples, Vec3::Distance, Vec3::Lerp};
}

}  // namespace

void Zarn2SplineMesh::BuildMesh(engine::Mesh& mesh) const {
  const ZarnSpline* left = leftSpline.get();
  const ZarnSpline* right = rightSpline.get();
  if (left == nullptr || right == nullptr) return;
  if (widthSegments < 1 || lengthSegments < 1) return;  // the fractions are over the counts

  Core::ZarnSplineGeometry geometry;
  std::vector<Vec3> samples;
  const Core::PolyLength<Vec3> leftLengths = WorldLengths(*left, geometry, samples);
  const Core::PolyLength<Vec3> rightLengths = WorldLengths(*right, geometry, samples);

  const engine::Matrix4x4 toLocal = transform().worldToLocalMatrix();
  const auto columns = static_cast<std::size_t>(widthSegments) + 1;
  const auto rows = static_cast<std::size_t>(lengthSegments) + 1;
  std::vector<Vec3> vertices;
  std::vector<Vec2> uvs;
  vertices.reserve(rows * columns);
  uvs.reserve(rows * columns);
  for (std::int32_t i = 0; i <= lengthSegments; ++i) {
    const float along = static_cast<float>(i) / static_cast<float>(lengthSegments);
    // Going by length keeps the rows evenly spaced on each side. With lengths of 10 and 20 and 4
    // length segments, row 1 takes the points at 2.5 and 5.
    const Vec3 l = leftLengths.GetPoint(along * leftLengths.length());
    const Vec3 r = rightLengths.GetPoint(along * rightLengths.length());
    for (std::int32_t j = 0; j <= widthSegments; ++j) {
      const float across = static_cast<float>(j) / static_cast<float>(widthSegments);
      // Column 0 lies on the right spline and the last column on the left one; swapping l and r
      // would turn the triangles below to face the other way.
      vertices.push_back(toLocal.MultiplyPoint3x4(Vec3::Lerp(r, l, across)));
      uvs.emplace_back(along, across);
    }
  }

  std::vector<std::int32_t> triangles;
  triangles.reserve(static_cast<std::size_t>(lengthSegments) *
                    static_cast<std::size_t>(widthSegments) * 6);
  const std::int32_t stride = widthSegments + 1;
  for (std::int32_t i = 0; i < lengthSegments; ++i) {
    for (std::int32_t j = 0; j < widthSegments; ++j) {
      // With 2 width segments stride is 3, so the first cell of the second row has v = 3 and gives
      // (3, 4, 7) and (3, 7, 6), which share a diagonal and turn the same way round.
      const std::int32_t v = i * stride + j;
      triangles.insert(triangles.end(), {v, v + 1, v + stride + 1, v, v + stride + 1, v + stride});
    }
  }
  mesh.Clear();  // earlier triangles may name more vertices than the strip has
  mesh.SetVertices(vertices);
  mesh.SetUV(uvs);
  mesh.SetTriangles(triangles);
}

}  // namespace Zarn::Splines
