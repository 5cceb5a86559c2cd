/*
 * Checks that a conversion replaces all of a mesh's geometry with the sprite's, and that a missing
 * sprite is logged and leaves the mesh alone. Each test creates a converter, sets its inputs and
 * then calls Convert.
 */
#include "toolkit/meshes/sprite_mesh_converter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/object_store.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/texture2d.h"
#include "engine/log/log_capture.h"
#include "engine/math/rect.h"
#include "engine/testing/math_printers.h"
#include "engine/testing/test_engine.h"

namespace Brontello::Configs::Tools {
namespace {

using engine::Vec3;
using engine::testing::Near;

class SpriteMeshConverterTest : public engine::testing::TestEngine {};

TEST_F(SpriteMeshConverterTest, CopiesTheSpritesDrawnGeometryIntoTheMesh) {
  engine::Texture2D& texture = engine::ObjectStore::Create<engine::Texture2D>(8, 4);
  // A 4 x 4 pixel rect at 2 pixels per unit is 2 x 2 units; with the pivot in the middle, its
  // corners run from (-1, -1) to (1, 1).
  engine::Sprite& sprite = engine::Sprite::Create(texture, engine::Rect(4, 0, 4, 4), {0.5f, 0.5f},
                                                  2.0f, 1, engine::SpriteMeshType::FullRect);
  engine::Mesh& mesh = engine::ObjectStore::Create<engine::Mesh>();
  // Earlier geometry with more vertices than the sprite has.
  const std::vector<Vec3> many(9);
  mesh.SetVertices(many);
  // These indices would be out of range if they outlived the change to four vertices.
  mesh.SetTriangles(std::vector<std::int32_t>{6, 7, 8});

  SpriteMeshConverter& converter = engine::ObjectStore::Create<SpriteMeshConverter>();
  converter.SetSprite(&sprite);
  converter.SetMesh(&mesh);
  converter.Convert();

  ASSERT_EQ(mesh.vertexCount(), 4);
  EXPECT_TRUE(Near(mesh.vertices()[0], {-1, -1, 0}));
  EXPECT_TRUE(Near(mesh.vertices()[3], {1, 1, 0}));
  EXPECT_EQ(mesh.uv(), sprite.uv());
  EXPECT_EQ(mesh.triangles(), (std::vector<std::int32_t>{0, 1, 2, 2, 1, 3}));
}

TEST_F(SpriteMeshConverterTest, MissingSpriteOrMeshIsLoggedAndChangesNothing) {
  engine::Mesh& mesh = engine::ObjectStore::Create<engine::Mesh>();
  SpriteMeshConverter& converter = engine::ObjectStore::Create<SpriteMeshConverter>();
  converter.SetMesh(&mesh);
  // Created before Convert so that it is there to record the error.
  engine::LogCapture logs;
  // The sprite was never set, so Convert stops before it touches the mesh.
  converter.Convert();
  EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "no sprite"));
  EXPECT_EQ(mesh.vertexCount(), 0);
}

}  // namespace
}  // namespace Brontello::Configs::Tools
