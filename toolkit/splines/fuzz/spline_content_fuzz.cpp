// Feeds arbitrary spline content (the serialised fields of a spline component, as scenes carry
// them) through the geometry and the mesh and line builders: every query, sampling and build must
// end, stay within its size bounds and, for points of sane magnitude, give finite values only.
// The same record is read into the strip mesh too, whose segment counts are content as well.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/destroy.h"
#include "engine/core/object_store.h"
#include "engine/core/scene_object.h"
#include "engine/graphics/line_renderer.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/mesh_filter.h"
#include "engine/loop/engine.h"
#include "engine/testing/fuzz/checks.h"
#include "engine/testing/fuzz/quiet_engine.h"
#include "engine/testing/fuzz/records.h"
#include "framework/services/core/range_float.h"
#include "toolkit/splines/bezier_curves_filter.h"
#include "toolkit/splines/poly_length.h"
#include "toolkit/splines/spline_geometry.h"
#include "toolkit/splines/zarn2_spline_mesh.h"
#include "toolkit/splines/zarn_convex_spline2_mesh.h"
#include "toolkit/splines/zarn_poly_helper.h"
#include "toolkit/splines/zarn_spline.h"
#include "toolkit/splines/zarn_spline2_line.h"

namespace {

using engine::Vec3;
using Zarn::Core::RangeFloat;
using Zarn::Splines::BezierCurvesFilter;
using Zarn::Splines::BezierCurvesProjection;
using Zarn::Splines::ZarnSpline;
using namespace Zarn::Splines::Core;
using engine::fuzz::IsFinite;
using engine::fuzz::IsSane;
using engine::fuzz::Require;

// Scenes are small; larger records are not spline content.
constexpr std::size_t kMaxInput = 16 * 1024;

// Index checks hold for every input, since a bad index is wrong whatever the points are.
// Finiteness is asked only when sane is true, because huge or non-finite points may rightly give
// non-finite vertices.
void CheckMesh(const engine::Mesh& mesh, bool sane) {
  for (const Vec3 v : mesh.vertices()) Require(!sane || IsFinite(v));
  for (const std::int32_t index : mesh.triangles())
    Require(index >= 0 && index < mesh.vertexCount());
}

// The builders over the loaded spline: a strip to a fixed straight spline, the filled shape and
// the ring inside it, and a line along it.
void BuildMeshes(std::string_view text, ZarnSpline& loaded, std::size_t samples, bool sane) {
  engine::SceneObject& holder = engine::SceneObject::Create("meshes");
  auto& other = holder.AddComponent<ZarnSpline>();
  auto& strip = holder.AddComponent<Zarn::Splines::Zarn2SplineMesh>();
  // The result is ignored: whether or not the record loads, the segment counts must respect their
  // caps afterwards.
  engine::fuzz::TryLoadRecord(text, strip);
  Require(strip.widthSegments <= Zarn::Splines::Zarn2SplineMesh::kMaxSegments);
  Require(strip.lengthSegments <= Zarn::Splines::Zarn2SplineMesh::kMaxSegments);
  // Assigned after the load, so the strip runs between these two splines whatever the record held.
  strip.leftSpline = &loaded;
  strip.rightSpline = &other;
  // The three builders below share this mesh, so each size bound also relies on a build replacing
  // the previous content rather than adding to it.
  engine::Mesh& mesh = engine::ObjectStore::Create<engine::Mesh>();
  strip.BuildMesh(mesh);
  // A grid of n segments has n + 1 vertices along a side. The product is formed in 64 bits so the
  // bound itself cannot overflow.
  Require(static_cast<std::int64_t>(mesh.vertexCount()) <=
          std::int64_t{Zarn::Splines::Zarn2SplineMesh::kMaxSegments + 1} *
              (Zarn::Splines::Zarn2SplineMesh::kMaxSegments + 1));
  CheckMesh(mesh, sane);

  auto& filter = holder.AddComponent<engine::MeshFilter>();
  auto& shape = holder.AddComponent<Zarn::Splines::ZarnConvexSpline2Mesh>();
  shape.spline = &loaded;
  shape.meshFilter = &filter;
  shape.BuildMesh(mesh);
  // With 3 segments at detail 4, samples is 3 × 5 = 15, so the shape may have 16 vertices and the
  // ring below 32.
  Require(static_cast<std::size_t>(mesh.vertexCount()) <= samples + 1);
  CheckMesh(mesh, sane);
  auto& ring = holder.AddComponent<Zarn::Splines::ZarnConvexSpline2RingMesh>();
  ring.spline = &loaded;
  ring.meshFilter = &filter;
  ring.BuildMesh(mesh);
  Require(static_cast<std::size_t>(mesh.vertexCount()) <= 2 * (samples + 1));
  CheckMesh(mesh, sane);

  auto& line = holder.AddComponent<engine::LineRenderer>();
  auto& lineBuilder = holder.AddComponent<Zarn::Splines::ZarnSpline2Line>();
  lineBuilder.SetSourceSpline(&loaded);
  lineBuilder.SetTargetLine(&line);
  lineBuilder.BuildLine();
  // An exact count, unlike the mesh bounds: with no samples the line must end up empty.
  Require(static_cast<std::size_t>(line.positionCount()) == samples);

  // The mesh was created on its own, not as a component of holder, so it is destroyed separately.
  engine::DestroyNow(mesh);
  engine::DestroyNow(holder);
}

}  // namespace

// Called repeatedly in one process: the static engine outlives each call, so every path that
// creates objects must destroy them before returning.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Splines and meshes are engine objects; no module is needed.
  [[maybe_unused]] static engine::Engine& engine = engine::fuzz::MakeQuietEngine();
  if (size > kMaxInput) return 0;
  const std::string_view text = engine::fuzz::AsText(data, size);

  engine::SceneObject& object = engine::SceneObject::Create("spline");
  ZarnSpline& spline = object.AddComponent<ZarnSpline>();
  if (!engine::fuzz::TryLoadRecord(text, spline)) {
    engine::DestroyNow(object);
    return 0;
  }
  // Only the upper limit is required here; zero or negative detail is handled where perSegment is
  // computed.
  Require(spline.detail <= ZarnSpline::kMaxDetail);

  // One extreme value in any point switches off the finiteness checks for the whole input; size,
  // index and termination checks stay on.
  bool sane = true;
  for (const ZarnSplinePoint& point : spline.points) {
    sane = sane && IsSane(point.position) && IsSane(point.nextDirection) &&
           IsSane(point.prevDirection) && IsSane(point.widthLeft) && IsSane(point.widthRight);
  }
  // Copies sane, so it has to be created after the loop has settled it.
  const auto check = [sane](Vec3 v) { Require(!sane || IsFinite(v)); };

  ZarnSplineGeometry geometry;
  spline.CopyTo(geometry);
  const std::int32_t segments = geometry.segmentCount();
  const std::int32_t detail = geometry.detail();
  // Detail 4 gives 5 samples per segment, both ends included; a detail below 1 gives none, not
  // one.
  const std::size_t perSegment = detail > 0 ? static_cast<std::size_t>(detail) + 1 : 0;
  const Vec3 up{0, 0, -1};
  constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // Includes values outside [0, 1]. With one segment, -0.05 truncates to segment 0 with a negative
  // local u, while -2 gives segment index -2.
  for (const float u : {-2.0f, -0.05f, 0.0f, 0.37f, 1.0f, 1.05f, 3.0f}) {
    check(geometry.GetPointInfo(u).position);
    check(geometry.GetPointInfo(u).tangent);
  }

  BezierCurvesProjection projection;
  for (const Vec3 query : {Vec3(0, 0, 0), Vec3(1, -2, 0.5f), Vec3(-300, 40, 0)}) {
    Require(geometry.Projection(query, projection) == (segments > 0));
    check(projection.projection);
    // The last two windows start so far below 0 that visiting every segment on the way would
    // practically never end, so they exercise the cap on visited segments.
    for (const RangeFloat window :
         {RangeFloat(-0.05f, 0.05f), RangeFloat(0.3f, 0.4f), RangeFloat(0.9f, 1.1f),
          RangeFloat(-kInfinity, kInfinity), RangeFloat(-1e30f, 0.5f)}) {
      // The result is ignored because a spline without segments finds nothing; what projection
      // then holds must still be finite.
      geometry.Projection(query, window, projection);
      check(projection.projection);
    }
    check(geometry.Projection(query));
  }

  std::vector<Vec3> vertices;
  geometry.GetDrawVertices(vertices, detail);
  Require(vertices.size() == static_cast<std::size_t>(segments) * perSegment);
  for (const Vec3 v : vertices) check(v);
  PolyLength<Vec3> length(vertices, Vec3::Distance, Vec3::Lerp);
  // Must be set before length() is called, which includes the closing stretch only for a loop.
  length.loop = geometry.loop();
  check(length.GetPoint(length.length() * 0.5f));

  geometry.GetDrawVertices(vertices, RangeFloat(0.1f, 0.8f), detail);
  for (const Vec3 v : vertices) check(v);
  // The positive offset here scales by widthLeft and the negative one in the next call by
  // widthRight, so both widths are exercised.
  geometry.GetDrawOffsetVertices(vertices, up, RangeFloat(-0.2f, 1.2f), 0.3f, detail);
  for (const Vec3 v : vertices) check(v);
  geometry.GetDrawOffsetVertices(vertices, up, -0.3f, detail);
  for (const Vec3 v : vertices) check(v);
  geometry.GetDrawStableOffsetVertices(vertices, up, 0.2f, detail);
  for (const Vec3 v : vertices) check(v);
  // The samples are not checked: this call only has to finish on an unbounded range.
  geometry.GetDrawVertices(vertices, RangeFloat(-kInfinity, kInfinity), detail);

  std::vector<BezierCurve> curves;
  geometry.GetCurves(curves);
  // No expected answer is known for arbitrary curves, so both inside tests are run only to see
  // that they end.
  Zarn::Splines::ZarnPolyHelper::IsPointInside(curves, {0.1f, 0.2f, 0.3f});
  Zarn::Splines::ZarnPolyHelper::IsPointInsideY(curves, {0.1f, 0.2f, 0.3f});
  BezierCurvesFilter filter{std::span<const BezierCurve>(curves)};
  filter.Filter({0.5f, 0.5f, 0}, 1.0f);
  for (const BezierCurvesProjection& near : filter.filtered) check(near.projection);

  BuildMeshes(text, spline, static_cast<std::size_t>(segments) * perSegment, sane);
  // Destroyed after BuildMeshes returns, because the builders there point at this object's spline.
  engine::DestroyNow(object);
  return 0;
}
