/*
 * Tests vertex and index buffers of fixed capacity: filling, clearing, building them from a
 * MeshBuilder and binding them to an engine mesh. The constructor sets the capacity and count
 * tracks the used part, so a cleared buffer is refilled in the same arrays. Bind passes on the
 * whole arrays rather than the counted part, so what lies past count matters.
 */
#include "toolkit/meshes/mesh_buffers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/destroy.h"
#include "engine/core/object_store.h"
#include "engine/graphics/mesh.h"
#include "engine/testing/math_printers.h"
#include "engine/testing/test_engine.h"
#include "toolkit/meshes/mesh_builder.h"

namespace ZarnGeometry::Core::MeshBuilders {
namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;
using Indices = std::vector<std::int32_t>;

TEST(MeshBufferTest, FullBuffersRefuseMoreAndKeepTheirEntries) {
  MeshVertexBuffer vertices(2);
  EXPECT_TRUE(vertices.Add({1, 0, 0}, {0, 0}, Color::red));
  EXPECT_TRUE(vertices.Add({2, 0, 0}, {1, 0}, Color::green));
  // The third Add into two slots returns false and changes neither count nor the stored entries.
  EXPECT_FALSE(vertices.Add({3, 0, 0}, {1, 1}, Color::blue));
  EXPECT_EQ(vertices.count, 2);
  EXPECT_EQ(vertices.vertices[1], Vec3(2, 0, 0));
  EXPECT_EQ(vertices.colors[1], Color::green);

  // Clear only takes count back to 0; the next Add then overwrites slot 0.
  vertices.Clear();
  EXPECT_EQ(vertices.count, 0);
  EXPECT_EQ(vertices.vertices[1], Vec3(2, 0, 0)) << "Clear keeps the arrays";
  EXPECT_TRUE(vertices.Add({5, 0, 0}, {0, 0}, Color::white));
  EXPECT_EQ(vertices.vertices[0], Vec3(5, 0, 0));

  MeshIndexBuffer indices(4);
  EXPECT_EQ(indices.indices, (Indices{0, 0, 0, 0}));
  for (std::int32_t i = 1; i <= 4; ++i) EXPECT_TRUE(indices.Add(i));
  EXPECT_FALSE(indices.Add(9));
  EXPECT_EQ(indices.indices, (Indices{1, 2, 3, 4}));
  indices.Clear();
  indices.Add(7);
  // After Clear the array still holds 1, 2, 3, 4 and Add(7) replaces slot 0 only. NullExcess
  // zeroes the three slots past count, which would otherwise still name old vertices.
  indices.NullExcess();
  EXPECT_EQ(indices.indices, (Indices{7, 0, 0, 0}));
}

TEST(MeshBufferTest, BuildHoldsEverythingAppendedAndEmptyBuildersGiveEmptyBuffers) {
  const MeshBuffer empty = MeshBuilder().Build();
  EXPECT_EQ(empty.vertices.capacity(), 0);
  EXPECT_EQ(empty.indices.capacity(), 0);
  EXPECT_FALSE(MeshVertexBuffer(0).Add({}, {}, Color::white));

  MeshBuilder builder;
  // 2 x 1 cells need 3 * 2 = 6 vertices and 2 * 6 = 12 indices. Build leaves no spare room, so
  // count equals capacity.
  builder.Plane(engine::Bounds({0, 0, 0}, {2, 2, 0}), 2, 1);
  const MeshBuffer buffer = builder.Build();
  EXPECT_EQ(buffer.vertices.capacity(), 6);
  EXPECT_EQ(buffer.vertices.count, 6);
  EXPECT_EQ(buffer.indices.capacity(), 12);
  EXPECT_EQ(buffer.indices.count, 12);
  EXPECT_EQ(buffer.vertices.uvs, builder.vertexBuilder.uvs);
  EXPECT_EQ(buffer.indices.indices, builder.indexBuilder.indices);
}

class MeshBufferBindTest : public engine::testing::TestEngine {};

TEST_F(MeshBufferBindTest, BindsTheWholeArraysVerticesFirst) {
  MeshBuilder builder;
  builder.color = Color(0, 0, 1, 1);
  builder.Plane(engine::Bounds({0, 0, 0}, {2, 2, 0}), 1, 1);
  engine::Mesh& mesh = engine::ObjectStore::Create<engine::Mesh>();
  builder.Build().Bind(mesh);
  EXPECT_EQ(mesh.vertexCount(), 4);
  EXPECT_EQ(mesh.uv(), builder.vertexBuilder.uvs);
  EXPECT_EQ(mesh.colors()[2], Color(0, 0, 1, 1));
  EXPECT_EQ(mesh.triangles(), (Indices{0, 1, 3, 0, 3, 2}));

  // A buffer kept for a mesh rewritten each frame: a partly filled one still binds every slot,
  // the unused triangles collapsed onto vertex 0.
  MeshBuffer reused{MeshVertexBuffer(4), MeshIndexBuffer(6)};
  reused.vertices.Add({0, 0, 0}, {}, Color::white);
  reused.vertices.Add({1, 0, 0}, {}, Color::white);
  reused.vertices.Add({0, 1, 0}, {}, Color::white);
  for (const std::int32_t index : {0, 1, 2}) reused.indices.Add(index);
  // The second triangle, 0, 0, 0, has no area and draws nothing. The fourth vertex is bound too,
  // though no triangle names it.
  reused.Bind(mesh);
  EXPECT_EQ(mesh.vertexCount(), 4);
  EXPECT_EQ(mesh.triangles(), (Indices{0, 1, 2, 0, 0, 0}));
  engine::Destroy(mesh);
}

}  // namespace
}  // namespace ZarnGeometry::Core::MeshBuilders
