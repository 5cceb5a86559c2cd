/*
 * Checks how MeshSmootherHelp splits triangles in place, 4 ways, 9 ways or by level, and how it
 * copies a mesh. New vertices go after the original ones, so old indices stay valid and the
 * expected numbers follow from the order in which edges are first met. The small meshes built by
 * the fixture keep those numbers easy to work out by hand.
 */
#include "toolkit/meshes/mesh_smoother_help.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/destroy.h"
#include "engine/core/object_store.h"
#include "engine/graphics/mesh.h"
#include "engine/testing/math_printers.h"
#include "engine/testing/test_engine.h"

namespace Zarn::Game::LearnWrite {
namespace {

using engine::Color;
using engine::Mesh;
using engine::Vec2;
using engine::Vec3;
using engine::testing::Near;
using Indices = std::vector<std::int32_t>;

class MeshSmootherHelpTest : public engine::testing::TestEngine {
 protected:
  // One triangle with every attribute: normals along x, y and z, red, green and blue.
  Mesh& Triangle() {
    Mesh& mesh = engine::ObjectStore::Create<Mesh>();
    const std::vector<Vec3> vertices = {{0, 0, 0}, {3, 0, 0}, {0, 3, 0}};
    const std::vector<Vec3> normals = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const std::vector<Color> colors = {Color::red, Color::green, Color::blue};
    const std::vector<Vec2> uv = {{0, 0}, {1, 0}, {0, 1}};
    // Scaled differently from uv, so mixing up the two channels would show in the averages.
    const std::vector<Vec2> uv2 = {{0, 0}, {6, 0}, {0, 6}};
    mesh.SetVertices(vertices);
    mesh.SetNormals(normals);
    mesh.SetColors(colors);
    mesh.SetUV(uv);
    mesh.SetUV2(uv2);
    mesh.SetTriangles(Indices{0, 1, 2});
    return mesh;
  }

  // Two triangles sharing the edge 1-2, met in opposite directions; positions only.
  Mesh& Square() {
    Mesh& mesh = engine::ObjectStore::Create<Mesh>();
    const std::vector<Vec3> vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    mesh.SetVertices(vertices);
    mesh.SetTriangles(Indices{0, 1, 2, 2, 1, 3});
    return mesh;
  }
};

TEST_F(MeshSmootherHelpTest, FourWaySplitAveragesEveryAttributeTheMeshHas) {
  Mesh& mesh = Triangle();
  MeshSmootherHelp::Subdivide4(mesh);
  ASSERT_EQ(mesh.vertexCount(), 6);
  // Edge vertices in the order met: 0-1, 1-2, 2-0.
  EXPECT_TRUE(Near(mesh.vertices()[3], {1.5f, 0, 0}));
  EXPECT_TRUE(Near(mesh.vertices()[4], {1.5f, 1.5f, 0}));
  EXPECT_TRUE(Near(mesh.vertices()[5], {0, 1.5f, 0}));
  // The mean of (1, 0, 0) and (0, 1, 0) is (0.5, 0.5, 0), which is shorter than 1; the split has
  // to normalize it.
  const float half = 1.0f / std::sqrt(2.0f);
  EXPECT_TRUE(Near(mesh.normals()[3], {half, half, 0}));
  EXPECT_EQ(mesh.colors()[4], Color(0, 0.5f, 0.5f, 1));
  EXPECT_TRUE(Near(mesh.uv()[5], {0, 0.5f}));
  EXPECT_TRUE(Near(mesh.uv2()[4], {3, 3}));
  // One triangle at each corner, then the middle one, all wound like the original.
  EXPECT_EQ(mesh.triangles(), (Indices{0, 3, 5, 1, 4, 3, 2, 5, 4, 3, 4, 5}));
}

TEST_F(MeshSmootherHelpTest, SharedEdgesGetOneVertexAndAbsentAttributesStayAbsent) {
  Mesh& four = Square();
  MeshSmootherHelp::Subdivide4(four);
  // 4 corners and 5 edges. Without sharing, edge 1-2 would get two vertices and the count would be
  // 10.
  EXPECT_EQ(four.vertexCount(), 9);
  EXPECT_EQ(four.triangles().size(), 8u * 3u);
  EXPECT_TRUE(four.normals().empty());
  EXPECT_TRUE(four.colors().empty());
  EXPECT_TRUE(four.uv().empty());

  Mesh& nine = Square();
  MeshSmootherHelp::Subdivide9(nine);
  // 4 corners, two points on each of the 5 edges, one middle per triangle.
  EXPECT_EQ(nine.vertexCount(), 4 + 5 * 2 + 2);
  EXPECT_EQ(nine.triangles().size(), 18u * 3u);
}

TEST_F(MeshSmootherHelpTest, NineWaySplitPutsEdgePointsAtThirds) {
  Mesh& mesh = Triangle();
  MeshSmootherHelp::Subdivide9(mesh);
  ASSERT_EQ(mesh.vertexCount(), 10);
  ASSERT_EQ(mesh.triangles().size(), 9u * 3u);
  // a1 = N(0, 1, 0), a2 = N(1, 0, 1), b1, b2, c1, c2, then the middle.
  const std::vector<Vec3> made = {{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 2, 0},
                                  {0, 2, 0}, {0, 1, 0}, {1, 1, 0}};
  for (std::size_t i = 0; i < made.size(); ++i) {
    EXPECT_TRUE(Near(mesh.vertices()[3 + i], made[i])) << i;
  }
  // Vertex 9 is the middle, the mean of all three corners.
  EXPECT_EQ(mesh.colors()[9], Color(1.0f / 3, 1.0f / 3, 1.0f / 3, 1));
  const float third = 1.0f / std::sqrt(3.0f);
  EXPECT_TRUE(Near(mesh.normals()[9], {third, third, third}));
  // Corner 0 with the nearest point on each of its edges: 3 at (1, 0, 0) and 8 at (0, 1, 0).
  EXPECT_EQ(Indices(mesh.triangles().begin(), mesh.triangles().begin() + 3), (Indices{0, 3, 8}));
  // The middle with 6 and 7, the two edge points nearest corner 2.
  EXPECT_EQ(Indices(mesh.triangles().end() - 3, mesh.triangles().end()), (Indices{9, 6, 7}));
}

TEST_F(MeshSmootherHelpTest, LevelsSplitByTheirFactorsOfThreeAndTwo) {
  struct Case {
    std::int32_t level;
    std::size_t triangles;
  };
  // Levels made of twos and threes give level * level triangles: 3 gives 9 and 6 gives 36. Levels
  // 5 and 7 give as many as 6 and 8 would, 36 and 64. Level 1 and the tested values below it leave
  // the mesh unsplit.
  for (const Case c : {Case{1, 1}, Case{0, 1}, Case{-4, 1}, Case{2, 4}, Case{3, 9}, Case{4, 16},
                       Case{5, 36}, Case{6, 36}, Case{7, 64}}) {
    Mesh& mesh = Triangle();
    MeshSmootherHelp::Subdivide(mesh, c.level);
    EXPECT_EQ(mesh.triangles().size(), c.triangles * 3) << "level " << c.level;
    engine::Destroy(mesh);
  }
  // 6 and 5 both split 9 ways, then 4 ways.
  Mesh& byHand = Triangle();
  // The 9-way split has to come first: the lists are compared element by element, and the other
  // order would number the new vertices differently.
  MeshSmootherHelp::Subdivide9(byHand);
  MeshSmootherHelp::Subdivide4(byHand);
  Mesh& byLevel = Triangle();
  MeshSmootherHelp::Subdivide(byLevel, 5);
  EXPECT_EQ(byLevel.vertices(), byHand.vertices());
  EXPECT_EQ(byLevel.triangles(), byHand.triangles());
}

// Keys packed into 32 bits as p | q << 16 make the edge 65536-1 look like the edge 0-1.
TEST_F(MeshSmootherHelpTest, EdgesOfHighVertexIndicesNeverShareAVertex) {
  Mesh& mesh = engine::ObjectStore::Create<Mesh>();
  std::vector<Vec3> vertices(65540);
  vertices[0] = {0, 0, 0};
  vertices[1] = {2, 0, 0};
  vertices[2] = {0, 2, 0};
  vertices[65536] = {10, 10, 0};
  vertices[65537] = {10, 12, 0};
  mesh.SetVertices(vertices);
  // With such keys, 0 | 1 << 16 and 65536 | 1 << 16 are both 65536, so the second triangle would
  // be given the first one's midpoint (1, 0, 0).
  mesh.SetTriangles(Indices{0, 1, 2, 65536, 1, 65537});
  MeshSmootherHelp::Subdivide4(mesh);
  ASSERT_EQ(mesh.vertexCount(), 65540 + 6);
  const std::vector<std::int32_t>& triangles = mesh.triangles();
  // The second triangle's first edge vertex, a = E(65536, 1), is its own midpoint.
  const std::int32_t a = triangles[12 + 1];
  EXPECT_EQ(a, 65540 + 3);
  // Halfway between (10, 10) and (2, 0).
  EXPECT_TRUE(Near(mesh.vertices()[static_cast<std::size_t>(a)], {6, 5, 0}));
}

TEST_F(MeshSmootherHelpTest, EverySubMeshIsSplitWithSharedEdgeVertices) {
  Mesh& mesh = Square();
  mesh.SetTriangles(Indices{0, 1, 2}, 0);
  mesh.SetTriangles(Indices{2, 1, 3}, 1);
  MeshSmootherHelp::Subdivide4(mesh);
  // Edge vertices are shared across sub-meshes; a separate edge table for each would give 10.
  EXPECT_EQ(mesh.vertexCount(), 9);
  EXPECT_EQ(mesh.GetTriangles(0).size(), 12u);
  EXPECT_EQ(mesh.GetTriangles(1).size(), 12u);
  // Slot 1 holds the midpoint of a triangle's first edge, here 2-1, and slot 4 that of its second,
  // 1-2 in sub-mesh 0.
  EXPECT_EQ(mesh.GetTriangles(1)[1], mesh.GetTriangles(0)[4]) << "edge 1-2 is met from both";
}

TEST_F(MeshSmootherHelpTest, DuplicateIsAnIndependentStoredCopy) {
  Mesh& mesh = Triangle();
  Mesh& copy = MeshSmootherHelp::DuplicateMesh(mesh);
  EXPECT_NE(&copy, &mesh);
  EXPECT_TRUE(engine::ObjectStore::Holds(copy));
  MeshSmootherHelp::Subdivide4(copy);
  // The source keeps its three vertices although the copy was split; six colors show that the
  // attributes were copied along with the positions.
  EXPECT_EQ(mesh.vertexCount(), 3);
  EXPECT_EQ(copy.vertexCount(), 6);
  EXPECT_EQ(copy.colors().size(), 6u);
}

}  // namespace
}  // namespace Zarn::Game::LearnWrite
