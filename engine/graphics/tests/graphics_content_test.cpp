/*
 * Checks the step from parsed descriptions to graphics objects, without a content folder: JSON or
 * hand-filled structs go in, and textures with sprites, materials or meshes come out. Bad input
 * gives an empty result, in some cases with a logged error, rather than an exception. The last
 * case also fills a live component's fields from JSON through its registered type.
 */
#include "engine/graphics/graphics_content.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene_object.h"
#include "engine/graphics/graphics_module.h"
#include "engine/graphics/image_codec.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/log/log.h"
#include "engine/reflect/type_registry.h"
#include "engine/serialize/json_utility.h"
#include "engine/testing/test_engine.h"

namespace engine::test {
namespace {

using GraphicsContentTest = engine::testing::TestEngine;

TEST_F(GraphicsContentTest, APictureWithItsMetadataMakesItsTextureAndNamedSprites) {
  TypeRegistry registry;
  RegisterEngineGraphicsTypes(registry);
  // Rects and vectors are written as objects with named members here, and the second sprite leaves
  // out pivot, ppu and border to take their defaults.
  const ImageMeta meta = JsonUtility::FromJson<ImageMeta>(R"({
    "filter": 0, "wrap": 1,
    "sprites": [
      {"name": "main", "rect": {"x": 0, "y": 0, "width": 4, "height": 2}, "pivot": {"x": 0.5, "y": 0},
       "ppu": 2, "border": {"x": 1, "y": 0, "z": 1, "w": 0},
       "physicsShapes": [[{"x": 0, "y": 0}, {"x": 4, "y": 0}, {"x": 2, "y": 2}]]},
      {"name": "corner", "rect": {"x": 2, "y": 2, "width": 2, "height": 2}}
    ]})");
  // At 4 x 4 the picture holds both rects exactly: "main" is the bottom half, "corner" the top
  // right quarter.
  Texture2D picture(4, 4);
  picture.SetPixel(3, 3, Color::red);
  const std::optional<ImportedImage> image =
      ImportImage(ImageCodec::EncodePng(picture), meta, "sheet");
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->texture->name(), "sheet");
  EXPECT_EQ(image->texture->filterMode(), FilterMode::Point);
  EXPECT_EQ(image->texture->wrapMode(), TextureWrapMode::Repeat);
  ASSERT_EQ(image->sprites.size(), 2u);
  const Sprite& main = *image->sprites[0];
  EXPECT_EQ(main.name(), "main");
  EXPECT_EQ(main.pixelsPerUnit(), 2.0f);
  EXPECT_EQ(main.border(), Vec4(1, 0, 1, 0));
  // Shapes are given in pixels of the rect and read back in units from the pivot. The pivot (0.5,
  // 0) of a 4 x 2 rect is pixel (2, 0), so point (2, 2) becomes (0, 2) and, at 2 pixels a unit,
  // (0, 1).
  EXPECT_EQ(main.GetPhysicsShape(0)[2], Vec2(0, 1));
  EXPECT_EQ(image->sprites[1]->rect(), Rect(2, 2, 2, 2));
  EXPECT_EQ(image->sprites[1]->texture(), image->texture.get());

  ImageMeta outside = meta;
  // The rect now ends at 3 + 2 = 5 in a picture 4 wide. One bad sprite rejects the whole image,
  // not just itself.
  outside.sprites[1].rect = Rect(3, 3, 2, 2);
  EXPECT_FALSE(ImportImage(ImageCodec::EncodePng(picture), outside, "sheet").has_value());
  EXPECT_TRUE(logs().Contains(LogLevel::Error, "sprite 'corner'"));
  EXPECT_FALSE(ImportImage(std::vector<std::uint8_t>{1, 2, 3}, meta, "broken").has_value());
}

TEST_F(GraphicsContentTest, MaterialsComeFromTheirShaderNameAndValues) {
  const MaterialDesc desc = JsonUtility::FromJson<MaterialDesc>(R"({
    "shader": "Engine/Sprite", "renderQueue": 2500,
    "colors": [{"name": "_Color", "value": {"r": 1, "g": 0, "b": 0, "a": 1}}],
    "floats": [{"name": "_Cutoff", "value": 0.5}],
    "textures": [{"name": "_MainTex", "texture": "pictures/paper", "scale": {"x": 2, "y": 3}}]})");
  Texture2D paper(2, 2);
  // Stands in for the asset lookup. A null answer means the address is unknown, and MakeMaterial
  // must then refuse to build.
  const auto find = [&paper](std::string_view address) -> Texture* {
    return address == "pictures/paper" ? &paper : nullptr;
  };
  const std::unique_ptr<Material> material = MakeMaterial(desc, find, "paper");
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->shader().name, "Engine/Sprite");
  EXPECT_EQ(material->renderQueue(), 2500);
  // color() and mainTexture() are read here as shortcuts for the "_Color" and "_MainTex" entries.
  EXPECT_EQ(material->color(), Color::red);
  EXPECT_EQ(material->mainTexture(), &paper);
  EXPECT_EQ(material->GetTextureScale("_MainTex"), Vec2(2, 3));
  EXPECT_FLOAT_EQ(material->GetFloat("_Cutoff"), 0.5f);

  // Each bad description is a copy of the good one with a single field changed, so nothing else
  // can explain the null.
  MaterialDesc unknownShader = desc;
  unknownShader.shader = "Nope/Missing";
  EXPECT_EQ(MakeMaterial(unknownShader, find, "a"), nullptr);
  MaterialDesc missingTexture = desc;
  missingTexture.textures[0].texture = "pictures/gone";
  EXPECT_EQ(MakeMaterial(missingTexture, find, "b"), nullptr);
  EXPECT_TRUE(logs().Contains(LogLevel::Error, "texture 'pictures/gone'"));
}

TEST_F(GraphicsContentTest, MeshesAndComponentFieldsReadThroughTheRegistry) {
  MeshDesc desc;
  desc.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  // Each submesh is a list of vertex indices, three to a triangle.
  desc.subMeshes = {{0, 1, 2}};
  desc.dynamic = true;
  const std::unique_ptr<Mesh> mesh = MakeMesh(desc, "triangle");
  ASSERT_NE(mesh, nullptr);
  EXPECT_TRUE(mesh->isDynamic());
  EXPECT_EQ(mesh->triangles().size(), 3u);
  // With three vertices the highest valid index is 2, so index 3 must be refused rather than read
  // past the end.
  desc.subMeshes = {{0, 1, 3}};
  EXPECT_EQ(MakeMesh(desc, "broken"), nullptr);

  TypeRegistry registry;
  RegisterEngineGraphicsTypes(registry);
  const TypeInfo* renderer = registry.Find("Engine.SpriteRenderer");
  ASSERT_NE(renderer, nullptr);
  SpriteRenderer& sprite = SceneObject::Create("sprite").AddComponent<SpriteRenderer>();
  // Writes into the existing component, using the TypeInfo to match keys to fields. The draw mode
  // is given as a number, and 1 reads back as Sliced.
  JsonUtility::FromJsonOverwrite(
      R"({"sortingLayerName": "Front", "sortingOrder": 3, "color": {"r": 0, "g": 1, "b": 0, "a": 1}, "drawMode": 1})",
      &sprite, *renderer);
  // This test sets up no layer called "Front", yet the name still reads back as written.
  EXPECT_EQ(sprite.sortingLayerName(), "Front");
  EXPECT_EQ(sprite.sortingOrder(), 3);
  EXPECT_EQ(sprite.color(), Color::green);
  EXPECT_EQ(sprite.drawMode(), SpriteDrawMode::Sliced);
  EXPECT_NE(registry.Find("Engine.Camera"), nullptr);
  EXPECT_NE(registry.Find("Engine.ImageMeta"), nullptr);
}

}  // namespace
}  // namespace engine::test
