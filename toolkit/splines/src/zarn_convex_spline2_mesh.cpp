/*
 * Fills or rims the outline of a spline with a mesh. AddOutline reads the spline in world space
 * through BezierCurvesFilter and takes it into the local space of the mesh filter's object; one
 * builder then fans triangles out from vertex 0, and the other lays a band between the outline and
 * points at a fixed distance from the local origin. Both leave the mesh as it was when the spline,
 * the mesh filter or the outline is absent.
 */
#include "toolkit/splines/zarn_convex_spline2_mesh.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "engine/graphics/mesh.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"
#include "engine/reflect/type_builder.h"
#include "toolkit/splines/bezier_curve.h"
#include "toolkit/splines/bezier_curves_filter.h"

namespace Zarn::Splines {

using engine::Vec2;
using engine::Vec3;

namespace {

// Appends the curve's points at the detail but its last (the next segment's first), taken into
// the mesh's local space.
void AddCurve(std::vector<Vec3>& poly, const Core::BezierCurve& curve, std::int32_t detail,
              const engine::Matrix4x4& toMeshSpace, std::vector<Vec3>& points) {
  points.clear();
  curve.GetPoints(points, detail);
  // On a looped spline each joint, the closing one included, thus enters the outline once. Writing
  // the test as k + 1 also copes with an empty vector, where size - 1 would wrap round.
  for (std::size_t k = 0; k + 1 < points.size(); ++k) {
    poly.push_back(toMeshSpace.MultiplyPoint3x4(points[k]));
  }
}

// Appends the outline of the spline's segments (world space, through the curves filter) in the
// space of the mesh filter's object.
void AddOutline(const engine::Ref<ZarnSpline>& spline, const engine::Transform& meshTransform,
                std::vector<Vec3>& poly) {
  const BezierCurvesFilter filter{std::span<const engine::Ref<ZarnSpline>>(&spline, 1)};
  const engine::Matrix4x4 toMeshSpace = meshTransform.worldToLocalMatrix();
  std::vector<Vec3> points;
  for (const Core::BezierCurve& curve : filter.curves) {
    AddCurve(poly, curve, spline->detail, toMeshSpace, points);
  }
}

}  // namespace

void ZarnConvexSpline2Mesh::Describe(engine::TypeBuilder<ZarnConvexSpline2Mesh>& b) {
  b.name(std::string(kEngineTypeName)).field("addCenter", &ZarnConvexSpline2Mesh::addCenter);
}

void ZarnConvexSpline2Mesh::BuildMesh(engine::Mesh& mesh) const {
  const engine::MeshFilter* filter = meshFilter.get();
  if (!spline || filter == nullptr) return;
  std::vector<Vec3> poly;
  // The centre is the local origin, not the middle of the outline, and has to go in first because
  // the fan's triangles all start at vertex 0.
  if (addCenter) poly.push_back(Vec3::zero);
  AddOutline(spline, filter->transform(), poly);
  if (poly.empty()) return;

  const auto n = static_cast<std::int32_t>(poly.size());
  std::vector<std::int32_t> triangles;
  // With a centre and 4 outline points n is 5: the loop gives (0, 1, 2), (0, 2, 3) and (0, 3, 4),
  // and the closing triangle is (0, 4, 1).
  for (std::int32_t k = 1; k <= n - 2; ++k) triangles.insert(triangles.end(), {0, k, k + 1});
  // Fewer than three points close nothing: the closing triangle would name a missing vertex.
  if (n >= 3) triangles.insert(triangles.end(), {0, n - 1, 1});
  mesh.Clear();  // earlier triangles may name more vertices than the fan has
  mesh.SetVertices(poly);
  mesh.SetTriangles(triangles);
  mesh.RecalculateBounds();
}

void ZarnConvexSpline2RingMesh::Describe(engine::TypeBuilder<ZarnConvexSpline2RingMesh>& b) {
  b.name(std::string(kEngineTypeName))
      .field("innerR", &ZarnConvexSpline2RingMesh::innerR)
      .field("uScale", &ZarnConvexSpline2RingMesh::uScale);
}

void ZarnConvexSpline2RingMesh::BuildMesh(engine::Mesh& mesh) const {
  const engine::MeshFilter* filter = meshFilter.get();
  if (!spline || filter == nullptr) return;
  std::vector<Vec3> poly;
  AddOutline(spline, filter->transform(), poly);
  if (poly.empty()) return;
  // Repeating the first point gives the seam vertices at both u = 0 and u = uScale. It also makes
  // n at least 2, so the division by n - 1 is never by zero.
  poly.push_back(poly.front());

  const std::size_t n = poly.size();
  std::vector<Vec3> vertices;
  std::vector<Vec2> uvs;
  vertices.reserve(2 * n);
  uvs.reserve(2 * n);
  for (std::size_t k = 0; k < n; ++k) {
    const float u = uScale * static_cast<float>(k) / static_cast<float>(n - 1);
    // innerR is a distance from the local origin, not a share of the outline: (3, 4, 0) with
    // innerR = 1 gives (0.6, 0.8, 0).
    vertices.push_back(poly[k].normalized() * innerR);
    vertices.push_back(poly[k]);
    uvs.emplace_back(u, 0.0f);
    uvs.emplace_back(u, 1.0f);
  }
  std::vector<std::int32_t> triangles;
  triangles.reserve((n - 1) * 6);
  for (std::size_t k = 0; k + 1 < n; ++k) {
    // Even vertices are inner and odd ones outer, so k = 1 gives (2, 3, 5) and (2, 5, 4).
    const auto j = static_cast<std::int32_t>(2 * k);
    triangles.insert(triangles.end(), {j, j + 1, j + 3, j, j + 3, j + 2});
  }
  mesh.Clear();
  mesh.SetVertices(vertices);
  mesh.SetUV(uvs);
  mesh.SetTriangles(triangles);
  mesh.RecalculateBounds();
}

}  // namespace Zarn::Splines
