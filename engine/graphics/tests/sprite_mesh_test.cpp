/*
 * Checks the geometry of sprites and meshes through their data alone, without drawing. A sprite
 * turns a pixel rect, a pivot and a scale into vertices, texture coordinates and bounds in units.
 * The two types answer wrong input differently: the sprite constructor throws, while mesh setters
 * return false and leave the data as it was. The last test follows a mesh filter from a shared
 * mesh to its own copy and back.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/core/object_store.h"
#include "engine/core/scene_object.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/mesh_filter.h"
#include "engine/graphics/sprite.h"
#include "engine/log/log.h"
#include "engine/testing/test_engine.h"

namespace engine::test {
namespace {

using SpriteMeshTest = engine::testing::TestEngine;

TEST_F(SpriteMeshTest, ASpriteIsItsRectAroundThePivotInUnits) {
  Texture2D texture(64, 32);
  // The pivot is 0.25 * 32 = 8 and 0.5 * 16 = 8 pixels into the rect. At 16 pixels a unit, x runs
  // from (0 - 8) / 16 = -0.5 to (32 - 8) / 16 = 1.5.
  Sprite& sprite = Sprite::Create(texture, Rect(16, 0, 32, 16), {0.25f, 0.5f}, 16.0f, 0,
                                  SpriteMeshType::FullRect, Vec4(2, 0, 2, 4));
  EXPECT_EQ(sprite.pivot(), Vec2(8, 8)) << "in pixels from the rect's corner";
  EXPECT_EQ(sprite.bounds().min(), Vec3(-0.5f, -0.5f, 0));
  EXPECT_EQ(sprite.bounds().max(), Vec3(1.5f, 0.5f, 0));
  const std::vector<Vec2> corners = {{-0.5f, -0.5f}, {1.5f, -0.5f}, {-0.5f, 0.5f}, {1.5f, 0.5f}};
  EXPECT_EQ(sprite.vertices(), corners);
  // Fractions of the whole texture, not of the rect: 16 / 64 = 0.25 to 48 / 64 = 0.75 across, and
  // 0 to 16 / 32 = 0.5 up.
  const std::vector<Vec2> uv = {{0.25f, 0}, {0.75f, 0}, {0.25f, 0.5f}, {0.75f, 0.5f}};
  EXPECT_EQ(sprite.uv(), uv);
  EXPECT_EQ(sprite.triangles(), (std::vector<std::uint16_t>{0, 1, 2, 2, 1, 3}));
  ASSERT_EQ(sprite.GetPhysicsShapeCount(), 1) << "the rect, without authored shapes";
  EXPECT_EQ(sprite.GetPhysicsShape(0).size(), 4u);

  // Shapes are given in pixels from the rect's corner and read back in units around the pivot:
  // (24, 8) becomes ((24 - 8) / 16, 0) = (1, 0).
  const std::vector<std::vector<Vec2>> shapes = {{{8, 8}, {24, 8}, {8, 16}}};
  sprite.OverridePhysicsShapes(shapes);
  EXPECT_EQ(sprite.GetPhysicsShape(0), (std::vector<Vec2>{{0, 0}, {1, 0}, {0, 0.5f}}));
  EXPECT_THROW(sprite.GetPhysicsShape(1), std::out_of_range);
  EXPECT_EQ(ObjectStore::LiveCount<Sprite>(), 1u);
}

TEST_F(SpriteMeshTest, TightSpritesDrawOnlyAroundTheirOpaquePixels) {
  Texture2D texture(16, 16);
  for (int y = 4; y < 8; ++y) {
    for (int x = 6; x < 10; ++x) texture.SetPixel(x, y, Color::white);
  }
  // The opaque pixels fill the box (6, 4) to (10, 8), and an extrusion of 1 widens it to (5, 3) to
  // (11, 9). With the pivot at the corner and one pixel a unit, these are also the vertices.
  Sprite& tight = Sprite::Create(texture, Rect(0, 0, 16, 16), {0, 0}, 1.0f, 1);
  EXPECT_EQ(tight.vertices().front(), Vec2(5, 3)) << "the opaque box grown by the extrusion";
  EXPECT_EQ(tight.vertices().back(), Vec2(11, 9));
  EXPECT_EQ(tight.bounds().max(), Vec3(16, 16, 0)) << "bounds keep the whole rect";
}

TEST_F(SpriteMeshTest, SpritesRefuseRectsAndScalesThatDoNotFit) {
  Texture2D texture(8, 8);
  // In turn: a rect ending at x = 12 in a texture 8 wide, an empty rect, a scale of zero, and left
  // and right borders of 5 + 4 = 9 in a width of 8.
  EXPECT_THROW(Sprite(texture, Rect(4, 4, 8, 2), {}), std::invalid_argument);
  EXPECT_THROW(Sprite(texture, Rect(0, 0, 0, 2), {}), std::invalid_argument);
  EXPECT_THROW(Sprite(texture, Rect(0, 0, 8, 8), {}, 0.0f), std::invalid_argument);
  EXPECT_THROW(
      Sprite(texture, Rect(0, 0, 8, 8), {}, 1.0f, 0, SpriteMeshType::FullRect, Vec4(5, 0, 4, 0)),
      std::invalid_argument);
}

TEST_F(SpriteMeshTest, MeshesRefuseDataThatDoesNotFitAndKeepWhatTheyHad) {
  Mesh mesh;
  const std::vector<Vec3> quad = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 2}};
  ASSERT_TRUE(mesh.SetVertices(quad));
  EXPECT_EQ(mesh.bounds().max(), Vec3(1, 1, 2));
  ASSERT_TRUE(mesh.SetTriangles(std::vector<std::int32_t>{0, 1, 2, 2, 1, 3}));
  ASSERT_TRUE(mesh.SetUV(std::vector<Vec2>(4)));
  ASSERT_TRUE(mesh.SetColors32(std::vector<Color32>(4, Color32(255, 0, 0, 255))));
  EXPECT_EQ(mesh.colors()[2], Color::red);

  // Three values for four vertices, an index count that is no multiple of 3, and index 4 where 3
  // is the highest.
  EXPECT_FALSE(mesh.SetUV(std::vector<Vec2>(3)));
  EXPECT_FALSE(mesh.SetTriangles(std::vector<std::int32_t>{0, 1}));
  EXPECT_FALSE(mesh.SetTriangles(std::vector<std::int32_t>{0, 1, 4}));
  EXPECT_FALSE(mesh.SetVertices(std::vector<Vec3>(3))) << "the triangles use vertex 3";
  EXPECT_EQ(mesh.vertexCount(), 4);
  EXPECT_EQ(mesh.uv().size(), 4u);
  EXPECT_EQ(mesh.triangles().size(), 6u);
  EXPECT_TRUE(logs().Contains(LogLevel::Error, "outside the 4 vertices"));

  // Setting sub-mesh 2 when only sub-mesh 0 exists creates an empty one in between.
  ASSERT_TRUE(mesh.SetTriangles(std::vector<std::int32_t>{3, 2, 1}, 2));
  EXPECT_EQ(mesh.subMeshCount(), 3);
  EXPECT_TRUE(mesh.GetTriangles(1).empty());
  // Five vertices are accepted because the highest index in use is 3.
  ASSERT_TRUE(mesh.SetVertices(std::vector<Vec3>(5)));
  EXPECT_TRUE(mesh.uv().empty()) << "a new vertex count drops the attributes";
  mesh.MarkDynamic();
  EXPECT_TRUE(mesh.isDynamic());
  mesh.Clear();
  // A cleared mesh keeps one sub-mesh, not zero.
  EXPECT_EQ(mesh.subMeshCount(), 1);
  EXPECT_EQ(mesh.vertexCount(), 0);
}

TEST_F(SpriteMeshTest, AFiltersOwnMeshIsACopyMadeOnFirstAccess) {
  Mesh& shared = ObjectStore::Create<Mesh>();
  shared.SetName("piece side");
  ASSERT_TRUE(shared.SetVertices(std::vector<Vec3>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
  MeshFilter& filter = SceneObject::Create("piece").AddComponent<MeshFilter>();
  filter.SetSharedMesh(&shared);
  Mesh& own = filter.mesh();
  EXPECT_NE(&own, &shared);
  EXPECT_EQ(filter.sharedMesh(), &own);
  EXPECT_EQ(&filter.mesh(), &own);
  EXPECT_EQ(own.name(), "piece side Instance");
  own.SetVertices(std::vector<Vec3>{{0, 0, 0}, {2, 0, 0}, {0, 2, 0}});
  EXPECT_EQ(shared.vertices()[1], Vec3(1, 0, 0)) << "the shared mesh is untouched";

  const Ref<Mesh> ownRef(own);
  // Destroys the copy, so the reference own must not be used after this line.
  filter.SetSharedMesh(&shared);
  EXPECT_FALSE(ownRef) << "setting another shared mesh drops the copy";
}

}  // namespace
}  // namespace engine::test
