/*
 * Checks the components that turn splines into geometry: a strip between two splines, a filled
 * fan, a ring, a line and a holder for moving and merging mesh data. Each builder samples its
 * splines, brings the points into its target space and replaces the contents of the mesh or line
 * it fills. Many tests build twice into the same target, because leftovers of an earlier build and
 * skipped builds show only there. The last test looks the builders up by name in a type registry.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/object_store.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/graphics/line_renderer.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/mesh_filter.h"
#include "engine/math/quat.h"
#include "engine/reflect/type_registry.h"
#include "engine/serialize/json_utility.h"
#include "engine/testing/test_engine.h"
#include "spline_test_support.h"
#include "toolkit/splines/splines_types.h"
#include "toolkit/splines/zarn2_spline_mesh.h"
#include "toolkit/splines/zarn_convex_spline2_mesh.h"
#include "toolkit/splines/zarn_grid.h"
#include "toolkit/splines/zarn_mesh_broker.h"
#include "toolkit/splines/zarn_spline.h"
#include "toolkit/splines/zarn_spline2_line.h"

namespace Zarn::Splines {
namespace {

using Core::ZarnSplinePointType;
using engine::Vec2;
using engine::Vec3;
using Zarn::Splines::testing::Near;
using Zarn::Splines::testing::Point;
using Indices = std::vector<std::int32_t>;

::testing::AssertionResult NearUv(Vec2 actual, Vec2 expected) {
  // Widens both to three components so that the tolerance check for positions serves texture
  // coordinates too.
  return Near(Vec3(actual), Vec3(expected));
}

// Creates scene splines and empty meshes for the builders. Points are given in the spline object's
// own space; objectPosition moves the object and leaves the points alone.
class SplineMeshesTest : public engine::testing::TestEngine {
 protected:
  ZarnSpline& Spline(const std::vector<Vec3>& positions, bool loop = false,
                     ZarnSplinePointType type = ZarnSplinePointType::Line,
                     Vec3 objectPosition = Vec3::zero) {
    engine::SceneObject& object = engine::SceneObject::Create("spline");
    object.transform().SetPosition(objectPosition);
    ZarnSpline& spline = object.AddComponent<ZarnSpline>();
    // Drops any points a new component starts with, so only the given positions count.
    spline.points.clear();
    for (const Vec3 position : positions) spline.points.push_back(Point(position, type));
    spline.loop = loop;
    return spline;
  }

  // The closed square from (-1, -1) to (1, 1), four straight segments.
  ZarnSpline& Square(std::int32_t detail) {
    ZarnSpline& square = Spline({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}, true);
    square.detail = detail;
    return square;
  }

  engine::Mesh& NewMesh() { return engine::ObjectStore::Create<engine::Mesh>(); }
};

TEST_F(SplineMeshesTest, StripBetweenTwoSplinesInTheComponentsSpace) {
  // Right spline along y = 0, left along y = 2, both from x = 0 to x = 10.
  ZarnSpline& right = Spline({{0, 0, 0}, {10, 0, 0}});
  // The same local points as the right spline; only the object's position lifts this one to y = 2,
  // so the strip must take the transform into account.
  ZarnSpline& left = Spline({{0, 0, 0}, {10, 0, 0}}, false, ZarnSplinePointType::Line, {0, 2, 0});
  engine::SceneObject& holder = engine::SceneObject::Create("strip");
  holder.transform().SetPosition({0, 0, 5});
  Zarn2SplineMesh& strip = holder.AddComponent<Zarn2SplineMesh>();
  strip.leftSpline = &left;
  strip.rightSpline = &right;

  engine::Mesh& mesh = NewMesh();
  strip.BuildMesh(mesh);
  // By default there are 10 segments along and 2 across: 11 rows of 3 vertices. The 20 cells have
  // two triangles each.
  ASSERT_EQ(mesh.vertexCount(), 33);
  EXPECT_EQ(mesh.triangles().size(), 40u * 3u);
  // Row 3 of 10, column 1 of 2: 3 units along, halfway across, in the holder's space.
  EXPECT_TRUE(Near(mesh.vertices()[3 * 3 + 1], {3, 1, -5}));
  EXPECT_TRUE(Near(mesh.vertices()[3 * 3 + 2], {3, 2, -5}));
  // u runs along the strip (3 / 10) and v across it from right to left (1 / 2).
  EXPECT_TRUE(NearUv(mesh.uv()[3 * 3 + 1], {0.3f, 0.5f}));
  // Column 0 is on the right spline, and the next row starts 3 vertices on. The cell with corners
  // 0, 1, 4, 3 is split along 0 to 4.
  EXPECT_EQ(Indices(mesh.triangles().begin(), mesh.triangles().begin() + 6),
            (Indices{0, 1, 4, 0, 4, 3}));

  // Fewer segments later: the smaller strip replaces the larger one.
  strip.widthSegments = 1;
  strip.lengthSegments = 1;
  strip.BuildMesh(mesh);
  EXPECT_EQ(mesh.vertexCount(), 4);

  // Nothing happens without both splines or with a count below 1.
  strip.widthSegments = 0;
  strip.BuildMesh(mesh);
  // Put back to a valid count, so that only the missing spline can stop the next build.
  strip.widthSegments = 1;
  strip.leftSpline = nullptr;
  strip.BuildMesh(mesh);
  // The vertex count is still the one from the 1 by 1 build, so both skipped calls left the mesh
  // untouched.
  EXPECT_EQ(mesh.vertexCount(), 4);
}

TEST_F(SplineMeshesTest, LoadedSegmentCountsAreHeldToTheirLimit) {
  Zarn2SplineMesh& strip = engine::SceneObject::Create("strip").AddComponent<Zarn2SplineMesh>();
  engine::JsonUtility::FromJsonOverwrite(R"({"widthSegments": 100000, "lengthSegments": 7})",
                                         strip);
  // The limit applies on loading, before any build; the valid count beside it is kept, and the
  // change is logged as an error.
  EXPECT_EQ(strip.widthSegments, Zarn2SplineMesh::kMaxSegments);
  EXPECT_EQ(strip.lengthSegments, 7);
  EXPECT_TRUE(logs().Contains(engine::LogLevel::Error, "segments"));
}

TEST_F(SplineMeshesTest, FilledShapeIsAFanAroundTheCentre) {
  ZarnSpline& square = Square(2);
  engine::SceneObject& holder = engine::SceneObject::Create("shape");
  holder.transform().SetPosition({0, 0, 1});
  ZarnConvexSpline2Mesh& shape = holder.AddComponent<ZarnConvexSpline2Mesh>();
  shape.spline = &square;
  shape.meshFilter = &holder.AddComponent<engine::MeshFilter>();

  engine::Mesh& mesh = NewMesh();
  shape.BuildMesh(mesh);
  // Four sides with detail 2 give eight outline points, since a corner shared by two sides is
  // taken once, and the centre makes nine.
  ASSERT_EQ(mesh.vertexCount(), 9);
  ASSERT_EQ(mesh.triangles().size(), 8u * 3u);
  EXPECT_TRUE(Near(mesh.vertices()[0], {0, 0, 0})) << "the centre is in the mesh's own space";
  // The holder stands at z = 1, so the outline, at z = 0 in the world, is at z = -1 here.
  EXPECT_TRUE(Near(mesh.vertices()[1], {-1, -1, -1}));
  EXPECT_TRUE(Near(mesh.vertices()[2], {0, -1, -1})) << "the middle of the first side";
  EXPECT_TRUE(Near(mesh.vertices()[8], {-1, 0, -1}));
  // The last triangle joins the last outline point back to the first, both counted after the
  // centre at 0.
  EXPECT_EQ(Indices(mesh.triangles().end() - 3, mesh.triangles().end()), (Indices{0, 8, 1}));
  EXPECT_TRUE(mesh.uv().empty());
  // The vertices span z from -1 to 0, so the bounds were computed from the new vertices.
  EXPECT_TRUE(Near(mesh.bounds().center, {0, 0, -0.5f}));

  shape.addCenter = false;
  shape.BuildMesh(mesh);
  EXPECT_EQ(mesh.vertexCount(), 8);
  EXPECT_EQ(mesh.triangles().size(), 7u * 3u);
  EXPECT_EQ(Indices(mesh.triangles().end() - 3, mesh.triangles().end()), (Indices{0, 7, 1}));
}

TEST_F(SplineMeshesTest, ShapesWithoutAnOutlineBuildNothingOrOnlyTheCentre) {
  // One point makes no segment, so the outline has no samples at all.
  ZarnSpline& dot = Spline({{1, 1, 0}});
  engine::SceneObject& holder = engine::SceneObject::Create("shape");
  ZarnConvexSpline2Mesh& shape = holder.AddComponent<ZarnConvexSpline2Mesh>();
  shape.spline = &dot;
  shape.meshFilter = &holder.AddComponent<engine::MeshFilter>();
  engine::Mesh& mesh = NewMesh();
  shape.BuildMesh(mesh);
  EXPECT_EQ(mesh.vertexCount(), 1) << "the centre alone";
  EXPECT_TRUE(mesh.triangles().empty()) << "no closing triangle to a missing vertex";
  EXPECT_EQ(logs().Count(engine::LogLevel::Error), 0u);

  shape.addCenter = false;
  shape.BuildMesh(mesh);
  // The 1 is left over from the build above; with neither centre nor outline there is nothing to
  // write.
  EXPECT_EQ(mesh.vertexCount(), 1) << "an empty outline leaves the mesh alone";

  ZarnConvexSpline2RingMesh& ring = holder.AddComponent<ZarnConvexSpline2RingMesh>();
  ring.spline = &dot;
  ring.meshFilter = shape.meshFilter;
  ring.BuildMesh(mesh);
  EXPECT_EQ(mesh.vertexCount(), 1);
}

TEST_F(SplineMeshesTest, RingRunsFromTheInnerRadiusOutToTheSpline) {
  ZarnSpline& square = Square(2);
  engine::SceneObject& holder = engine::SceneObject::Create("ring");
  ZarnConvexSpline2RingMesh& ring = holder.AddComponent<ZarnConvexSpline2RingMesh>();
  ring.spline = &square;
  ring.meshFilter = &holder.AddComponent<engine::MeshFilter>();
  ring.innerR = 0.5f;
  ring.uScale = 2.0f;

  engine::Mesh& mesh = NewMesh();
  ring.BuildMesh(mesh);
  // The first point is repeated because the seam needs two values of u, 0 at the start and uScale
  // at the end.
  ASSERT_EQ(mesh.vertexCount(), 18) << "8 outline points and the first again, two each";
  EXPECT_EQ(mesh.triangles().size(), 16u * 3u);
  // An inner point lies at distance innerR from the origin towards its outline point; for the
  // corner (-1, -1) each coordinate is -0.5 / sqrt(2).
  const float corner = 0.5f / std::sqrt(2.0f);
  EXPECT_TRUE(Near(mesh.vertices()[0], {-corner, -corner, 0}));
  EXPECT_TRUE(Near(mesh.vertices()[1], {-1, -1, 0}));
  EXPECT_TRUE(Near(mesh.vertices()[2], {0, -0.5f, 0}));
  EXPECT_TRUE(Near(mesh.vertices()[17], {-1, -1, 0})) << "closes on the first point";
  // Even vertices are inner with v = 0, odd ones outer with v = 1. Point 1 of 8 gets u = 1 / 8 * 2
  // = 0.25, and the repeated first point gets 8 / 8 * 2 = 2.
  EXPECT_TRUE(NearUv(mesh.uv()[3], {0.25f, 1}));
  EXPECT_TRUE(NearUv(mesh.uv()[16], {2, 0}));
  // Each pair and the next form a quad, here 0, 1, 3, 2, split into two triangles.
  EXPECT_EQ(Indices(mesh.triangles().begin(), mesh.triangles().begin() + 6),
            (Indices{0, 1, 3, 0, 3, 2}));

  // An outline point at the origin has no direction: its inner point is the origin.
  ZarnSpline& throughOrigin = Spline({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, true);
  throughOrigin.detail = 1;
  ring.spline = &throughOrigin;
  ring.BuildMesh(mesh);
  // Detail 1 samples the three corners alone; with the first repeated that makes four pairs.
  ASSERT_EQ(mesh.vertexCount(), 8);
  EXPECT_TRUE(Near(mesh.vertices()[0], {0, 0, 0}));
  EXPECT_TRUE(Near(mesh.vertices()[2], {0.5f, 0, 0}));
}

TEST_F(SplineMeshesTest, LineFollowsTheSplineInItsOwnSpace) {
  ZarnSpline& spline =
      Spline({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, false, ZarnSplinePointType::Spline, {5, 5, 0});
  engine::LineRenderer& line =
      engine::SceneObject::Create("line").AddComponent<engine::LineRenderer>();
  ZarnSpline2Line& builder = spline.sceneObject().AddComponent<ZarnSpline2Line>();
  builder.BuildLine();
  // A new line renderer already has two positions, and the build without references leaves them.
  EXPECT_EQ(line.positionCount(), 2) << "without a target or source nothing changes";

  builder.SetSourceSpline(&spline);
  builder.SetTargetLine(&line);
  builder.BuildLine();
  ASSERT_EQ(line.positionCount(), 66);
  EXPECT_FALSE(line.useWorldSpace());
  EXPECT_FALSE(line.loop());
  // The spline's object stands at (5, 5, 0), but the line gets the local points, which is why it
  // must not use world space.
  EXPECT_TRUE(Near(line.GetPosition(0), {0, 0, 0}));
  EXPECT_TRUE(Near(line.GetPosition(32), {1, 1, 0}));
  EXPECT_TRUE(Near(line.GetPosition(33), {1, 1, 0})) << "the shared point twice";
  EXPECT_TRUE(Near(line.GetPosition(65), {2, 0, 0}));

  spline.loop = true;
  builder.BuildLine();
  EXPECT_TRUE(line.loop());
  // Closing adds a third segment of 33 samples; the loop flag and the positions reach the line
  // only with the new build.
  EXPECT_EQ(line.positionCount(), 99);
}

TEST_F(SplineMeshesTest, BrokerMovesTurnsAndMergesMeshData) {
  engine::Mesh& triangle = NewMesh();
  triangle.SetVertices(std::vector<Vec3>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  triangle.SetNormals(std::vector<Vec3>{{0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
  triangle.SetUV(std::vector<Vec2>{{0, 0}, {1, 0}, {0, 1}});
  triangle.SetTriangles(Indices{0, 1, 2});
  engine::Mesh& quad = NewMesh();
  quad.SetVertices(std::vector<Vec3>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
  quad.SetNormals(std::vector<Vec3>(4, {0, 0, -1}));
  quad.SetUV(std::vector<Vec2>(4));
  quad.SetTriangles(Indices{0, 1, 2, 2, 1, 3});

  engine::SceneObject& placed = engine::SceneObject::Create("placed");
  placed.transform().SetPosition({10, 0, 0});
  placed.transform().SetRotation(engine::Quat::Euler(0, 90, 0));
  placed.transform().SetLocalScale({2, 2, 2});

  Core::ZarnMeshBroker broker;
  broker.FromMesh(triangle, placed.transform());
  EXPECT_TRUE(Near(broker.vertices()[1], placed.transform().TransformPoint({1, 0, 0})));
  // Turning by 90 degrees about y takes -z to -x. The scale of 2 must not reach the normals.
  EXPECT_TRUE(Near(broker.normals()[0], {-1, 0, 0}, 1e-5f)) << "turned, still unit length";
  // Inverse with the same transform undoes what FromMesh applied.
  broker.Inverse(placed.transform());
  EXPECT_TRUE(Near(broker.vertices()[1], {1, 0, 0}, 1e-5f));
  EXPECT_TRUE(Near(broker.normals()[0], {0, 0, -1}, 1e-5f));

  broker.Move({0, 0, 3});
  broker.Scale(2);
  broker.Rotate(engine::Quat::Euler(0, 0, 90));
  // The steps apply in call order: (1, 0, 0) moves to (1, 0, 3), doubles to (2, 0, 6) and turns
  // about z to (0, 2, 6). Scaling first would leave z at 3.
  EXPECT_TRUE(Near(broker.vertices()[1], {0, 2, 6}, 1e-5f));
  EXPECT_TRUE(Near(broker.normals()[0], {0, 0, -1}, 1e-5f));

  // An object left at its defaults brings mesh data in unchanged, so the merge can be checked on
  // plain indices.
  engine::SceneObject& origin = engine::SceneObject::Create("origin");
  Core::ZarnMeshBroker merged;
  merged.FromMesh(quad, origin.transform());
  Core::ZarnMeshBroker three;
  three.FromMesh(triangle, origin.transform());
  merged.Add(three);
  ASSERT_EQ(merged.vertices().size(), 7u);
  // The added triangle's indices are shifted by the four vertices already there.
  EXPECT_EQ(Indices(merged.triangles().end() - 3, merged.triangles().end()), (Indices{4, 5, 6}));

  merged.ToMesh(triangle);  // a larger geometry over the smaller one
  EXPECT_EQ(triangle.vertexCount(), 7);
  EXPECT_EQ(triangle.normals().size(), 7u);
  // The quad's old triangles refer to vertex 3, which no longer exists, so the indices must be
  // replaced along with the vertices.
  three.ToMesh(quad);  // and a smaller over a larger
  EXPECT_EQ(quad.vertexCount(), 3);
  EXPECT_EQ(quad.triangles(), (Indices{0, 1, 2}));
  three.Clear();
  EXPECT_TRUE(three.vertices().empty());
  EXPECT_TRUE(three.triangles().empty());
}

TEST_F(SplineMeshesTest, BuildersAreRegisteredWithTheirContentFields) {
  engine::TypeRegistry registry;
  RegisterToolkitSplinesTypes(registry);
  const engine::TypeInfo* strip = registry.Find("Zarn.Splines.Zarn2SplineMesh");
  // Stops the test here if the type is missing, since the next line goes through the pointer.
  ASSERT_NE(strip, nullptr);
  // The same field name is the key in the JSON loading test above, so renaming it affects stored
  // data as well as this lookup.
  EXPECT_NE(strip->FindField("lengthSegments"), nullptr);
  const engine::TypeInfo* ring = registry.Find("Zarn.Splines.ZarnConvexSpline2RingMesh");
  ASSERT_NE(ring, nullptr);
  EXPECT_NE(ring->FindField("uScale"), nullptr);
  EXPECT_NE(registry.Find("Zarn.Splines.ZarnSpline2Line"), nullptr);
  EXPECT_NE(registry.Find("Zarn.Splines.ZarnGrid"), nullptr);
}

}  // namespace
}  // namespace Zarn::Splines
