/*
 * Checks a mesh whose triangles point to their vertices while each vertex lists the triangles that
 * use it. The tests follow that two-way link as triangles come and go, then the two grid layouts,
 * then the copy into an engine mesh. Laying out a grid discards the earlier vertices and
 * triangles, so references to them must not be kept across such a call.
 */
#include "toolkit/meshes/zarn_mesh.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/destroy.h"
#include "engine/core/object_store.h"
#include "engine/graphics/mesh.h"
#include "engine/testing/math_printers.h"
#include "engine/testing/test_engine.h"

namespace ZarnGeometry::Core::MeshBuilders {
namespace {

using engine::Vec2;
using engine::Vec3;
using engine::testing::Near;
using Indices = std::vector<std::int32_t>;

struct Weight {
  float value = 0.0f;
};
using Mesh = ZarnMesh<Weight, std::string>;

// The triangles' vertices as positions in the mesh's vertex list.
Indices TriangleIndices(const Mesh& mesh) {
  // Looks vertices up by address, because their index field stays -1 until ToMesh fills it. A
  // vertex missing from the list adds nothing, so the result comes out short and the comparison
  // fails.
  Indices out;
  for (const auto& triangle : mesh.triangles()) {
    for (const Mesh::Vertex* vertex : triangle->vertices) {
      for (std::size_t i = 0; i < mesh.vertices().size(); ++i) {
        if (mesh.vertices()[i].get() == vertex) out.push_back(static_cast<std::int32_t>(i));
      }
    }
  }
  return out;
}

TEST(ZarnMeshTest, TrianglesJoinTheirVerticesAndLeaveThemWhenGone) {
  Mesh mesh;
  Mesh::Vertex& a = mesh.AddVertex({0, 0, 0}, {0.5f, 0.25f, 9});
  Mesh::Vertex& b = mesh.AddVertex({1, 0, 0}, {});
  Mesh::Vertex& c = mesh.AddVertex({0, 1, 0}, {});
  // The third texture component, 9, is dropped.
  EXPECT_TRUE(Near(a.uv, {0.5f, 0.25f}));
  EXPECT_EQ(a.index, -1);
  EXPECT_TRUE(Near(a.normal, Vec3::zero));

  Mesh::Triangle& triangle = mesh.AddTriangle(a, b, c);
  triangle.data = "first";
  EXPECT_EQ(triangle.vertices[1], &b);
  ASSERT_EQ(b.triangles.size(), 1u);
  EXPECT_EQ(b.triangles[0]->data, "first");
  {
    // Not owned by the mesh: constructing it is enough to enter it in its vertices' lists. It has
    // to leave them at the closing brace, or a would keep a pointer to a dead object.
    const Mesh::Triangle scratch(c, b, a);
    EXPECT_EQ(a.triangles.size(), 2u);
  }
  EXPECT_EQ(a.triangles.size(), 1u) << "a triangle that is gone leaves its vertices' lists";
}

TEST(ZarnMeshTest, DummyGridLaysOutRowsAndReversedCells) {
  Mesh mesh;
  mesh.CreateDummyGrid(2, 1);
  ASSERT_EQ(mesh.vertices().size(), 6u);
  ASSERT_EQ(mesh.triangles().size(), 4u);
  EXPECT_TRUE(Near(mesh.vertices()[4]->position, {1, 1, 0}));
  EXPECT_TRUE(Near(mesh.vertices()[4]->uv, {1, 1}));
  // Rows are 3 vertices long, so the first cell has corners 0, 1, 3 and 4 and gives 0, 4, 1 and 0,
  // 3, 4. Vertex 4 is in three of the four triangles, all but 1, 5, 2.
  EXPECT_EQ(TriangleIndices(mesh), (Indices{0, 4, 1, 0, 3, 4, 1, 5, 2, 1, 4, 5}));
  EXPECT_EQ(mesh.vertices()[4]->triangles.size(), 3u);

  // A second layout replaces the first, triangles included, so none names a discarded vertex.
  mesh.CreateDummyGrid(1, 1);
  ASSERT_EQ(mesh.vertices().size(), 4u);
  ASSERT_EQ(mesh.triangles().size(), 2u);
  EXPECT_EQ(TriangleIndices(mesh), (Indices{0, 3, 1, 0, 2, 3}));

  mesh.CreateDummyGrid(3, 0);
  EXPECT_EQ(mesh.vertices().size(), 4u) << "one row of vertices, no cells";
  EXPECT_TRUE(mesh.triangles().empty());
  // -1 rows of cells means 0 rows of vertices, so nothing is left.
  mesh.CreateDummyGrid(2, -1);
  EXPECT_TRUE(mesh.vertices().empty());
}

TEST(ZarnMeshTest, GridXZRoundsItsCountsHalfToEven) {
  Mesh mesh;
  // 2 * 1.25 / 1 = 2.5 rounds to 2 cells along x; 2 * 1.5 / 1 = 3 along z.
  const engine::Bounds box({0, 5, 0}, {2.5f, 1, 3});
  // The cells stretch to fill the box: two cells over a width of 2.5 are 1.25 wide, not the 1
  // asked for.
  mesh.CreateGridXZ(box, 1.0f, 1.0f);
  ASSERT_EQ(mesh.vertices().size(), 3u * 4u);
  EXPECT_EQ(mesh.triangles().size(), 2u * 3u * 2u);
  EXPECT_TRUE(Near(mesh.vertices()[0]->position, {-1.25f, 0, -1.5f}));
  EXPECT_TRUE(Near(mesh.vertices()[5]->position, {1.25f, 0, -0.5f}));
  // UVs count cells here: vertex 5 is column 2 of row 1.
  EXPECT_TRUE(Near(mesh.vertices()[5]->uv, {2, 1}));
  EXPECT_TRUE(Near(mesh.vertices()[11]->position, {1.25f, 0, 1.5f}));

  // 2.5 / 5 = 0.5 rounds to 0 cells. A zero, negative or NaN size gives no usable count either,
  // and each of them must still clear the previous grid.
  const std::vector<std::pair<float, float>> noCells = {
      {5.0f, 1.0f}, {1.0f, 0.0f}, {-1.0f, 1.0f}, {1.0f, std::nanf("")}};
  for (const auto& [sizeX, sizeZ] : noCells) {
    mesh.CreateGridXZ(box, sizeX, sizeZ);
    EXPECT_TRUE(mesh.vertices().empty()) << sizeX << " x " << sizeZ;
    EXPECT_TRUE(mesh.triangles().empty());
  }
}

class ZarnMeshToMeshTest : public engine::testing::TestEngine {};

TEST_F(ZarnMeshToMeshTest, WritesVerticesInListOrderOverAnyEarlierGeometry) {
  engine::Mesh& target = engine::ObjectStore::Create<engine::Mesh>();
  Mesh big;
  big.CreateDummyGrid(3, 3);
  big.ToMesh(target);
  ASSERT_EQ(target.vertexCount(), 16);

  Mesh mesh;
  mesh.CreateDummyGrid(1, 1);
  mesh.vertices()[2]->normal = {0, 0, -1};
  mesh.ToMesh(target);
  // ToMesh stores each vertex's place in the list in its index, the number the target's triangles
  // use.
  for (std::size_t i = 0; i < mesh.vertices().size(); ++i) {
    EXPECT_EQ(mesh.vertices()[i]->index, static_cast<std::int32_t>(i));
  }
  ASSERT_EQ(target.vertexCount(), 4) << "a smaller mesh replaces a larger one";
  EXPECT_TRUE(Near(target.vertices()[3], {1, 1, 0}));
  EXPECT_TRUE(Near(target.normals()[2], {0, 0, -1}));
  EXPECT_TRUE(Near(target.uv()[1], {1, 0}));
  EXPECT_EQ(target.triangles(), (Indices{0, 3, 1, 0, 2, 3}));
  engine::Destroy(target);
}

}  // namespace
}  // namespace ZarnGeometry::Core::MeshBuilders
