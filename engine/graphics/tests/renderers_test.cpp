/*
 * Renders sprites, masks, lines, trails and meshes into a 64 x 64 target and compares chosen
 * pixels with positions worked out by hand. World x and y map to pixels as 32 + 8 * units, with
 * row 0 at the bottom. Many tests render once, change one setting and render again, so the second
 * half depends on the state the first half left. The tests of materials also follow object
 * lifetimes: a Ref turns false once its object is destroyed, which shows who owns a copy.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/destroy.h"
#include "engine/core/object_store.h"
#include "engine/graphics/line_renderer.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh_filter.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/shader.h"
#include "engine/graphics/sprite_mask.h"
#include "engine/graphics/trail_renderer.h"
#include "graphics_test_support.h"

namespace engine::test {
namespace {

using RenderersTest = GraphicsTest;

// A 3 x 3 texture: a red border around a green middle texel.
Texture2D& Framed() {
  // Made in the object store because the caller gets a reference, and sprites go on using the
  // texture after this function returns.
  Texture2D& texture = ObjectStore::Create<Texture2D>(3, 3);
  // Point sampling keeps the texel edges hard. Blending would mix red and green near the borders,
  // and the exact colour checks would miss.
  texture.SetFilterMode(FilterMode::Point);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 3; ++x)
      texture.SetPixel(x, y, x == 1 && y == 1 ? Color::green : Color::red);
  }
  return texture;
}

TEST_F(RenderersTest, SlicedSpritesKeepTheirBordersAndTiledOnesRepeatTheMiddle) {
  // One texel is one unit (8 pixels); the border is one texel all round.
  Sprite& framed = Sprite::Create(Framed(), Rect(0, 0, 3, 3), {0.5f, 0.5f}, 1.0f, 0,
                                  SpriteMeshType::FullRect, Vec4(1, 1, 1, 1));
  // Centred on pixel 32, the 6 x 4 size covers x 8 to 56 and y 16 to 48. One-unit borders take 8
  // pixels on each side, which leaves x 16 to 48 and y 24 to 40 for the stretched green middle.
  SpriteRenderer& sliced = SceneObject::Create("sliced").AddComponent<SpriteRenderer>();
  sliced.SetSprite(&framed);
  sliced.SetDrawMode(SpriteDrawMode::Sliced);
  sliced.SetSize({6, 4});  // 48 x 32 pixels from (8, 16)
  Render();
  EXPECT_TRUE(SameColor(PixelAt(10, 20), Color::red)) << "bottom-left corner";
  EXPECT_TRUE(SameColor(PixelAt(20, 20), Color::red)) << "bottom border, stretched";
  EXPECT_TRUE(SameColor(PixelAt(20, 30), Color::green)) << "the middle, stretched";
  EXPECT_TRUE(SameColor(PixelAt(44, 30), Color::green));
  EXPECT_TRUE(SameColor(PixelAt(53, 30), Color::red)) << "right border, one unit wide";
  EXPECT_TRUE(SameColor(PixelAt(4, 30), Color::black)) << "outside the size";
  EXPECT_EQ(sliced.bounds().size(), Vec3(6, 4, 0));

  // Tiled without borders: the whole sprite repeats every 3 units (24 pixels) from x = 8.
  Sprite& plain =
      Sprite::Create(Framed(), Rect(0, 0, 3, 3), {0.5f, 0.5f}, 1.0f, 0, SpriteMeshType::FullRect);
  // The size stays 6 x 4 from the first half. Two tiles fit across, 8 to 32 and 32 to 56. Upwards
  // the first ends at 40 and the second is cut at 48, after its red bottom row.
  sliced.SetSprite(&plain);
  sliced.SetDrawMode(SpriteDrawMode::Tiled);
  Render();
  EXPECT_TRUE(SameColor(PixelAt(20, 28), Color::green)) << "first tile's middle";
  EXPECT_TRUE(SameColor(PixelAt(44, 28), Color::green)) << "second tile's middle";
  EXPECT_TRUE(SameColor(PixelAt(34, 28), Color::red)) << "second tile's left edge";
  EXPECT_TRUE(SameColor(PixelAt(20, 44), Color::red)) << "the cut tile keeps its bottom row";
  EXPECT_TRUE(SameColor(PixelAt(20, 50), Color::black)) << "and ends at the size";
}

TEST_F(RenderersTest, FlipMirrorsTheSpriteAroundItsPivot) {
  Texture2D& texture = ObjectStore::Create<Texture2D>(2, 1);
  texture.SetFilterMode(FilterMode::Point);
  texture.SetPixel(0, 0, Color::red);
  texture.SetPixel(1, 0, Color::blue);
  SpriteRenderer& renderer = SceneObject::Create("flipped").AddComponent<SpriteRenderer>();
  // At 0.25 texels per unit the two texels are 8 units wide and fill the target, red over pixels 0
  // to 32 and blue over 32 to 64. With the pivot in the middle, a flip swaps the halves without
  // moving the sprite.
  renderer.SetSprite(
      &Sprite::Create(texture, Rect(0, 0, 2, 1), {0.5f, 0.5f}, 0.25f, 0, SpriteMeshType::FullRect));
  Render();
  EXPECT_TRUE(SameColor(PixelAt(16, 32), Color::red));
  renderer.SetFlipX(true);
  Render();
  EXPECT_TRUE(SameColor(PixelAt(16, 32), Color::blue));
  EXPECT_TRUE(SameColor(PixelAt(48, 32), Color::red));
}

TEST_F(RenderersTest, SpriteMasksLimitSpritesToInsideOrOutside) {
  SpriteMask& mask = SceneObject::Create("mask").AddComponent<SpriteMask>();
  mask.SetSprite(&WhiteSprite());
  mask.transform().SetLocalScale({2, 2, 1});  // pixels 24 .. 40
  mask.SetSortingOrder(100);                  // masks write first whatever their order
  // Six units cover pixels 8 to 56. Pixel 32 is inside both mask and sprite, pixel 16 inside the
  // sprite only, so the two checks tell inside from outside.
  SpriteRenderer& inside = AddSprite("inside", {}, Color::red, {6, 6, 1});
  inside.SetMaskInteraction(SpriteMaskInteraction::VisibleInsideMask);
  Render();
  EXPECT_TRUE(SameColor(PixelAt(32, 32), Color::red));
  EXPECT_TRUE(SameColor(PixelAt(16, 32), Color::black));

  inside.SetMaskInteraction(SpriteMaskInteraction::VisibleOutsideMask);
  Render();
  EXPECT_TRUE(SameColor(PixelAt(32, 32), Color::black));
  EXPECT_TRUE(SameColor(PixelAt(16, 32), Color::red));

  inside.SetMaskInteraction(SpriteMaskInteraction::VisibleInsideMask);
  mask.SetAlphaCutoff(1.0f);  // no pixel's alpha is above the cutoff: an empty mask
  Render();
  EXPECT_TRUE(SameColor(PixelAt(32, 32), Color::black));
}

// A camera whose draws never touch the stencil leaves its clear of it for later: a second
// camera that draws into the same target without clearing still finds it cleared, not the mask
// of an earlier frame.
TEST_F(RenderersTest, AStencilClearWaitsForTheNextDrawThatUsesIt) {
  constexpr int kMasked = 1;
  // The first camera sees layer 0 only, while the mask and the sprite go on the other layer. It
  // therefore clears the target but draws nothing that would use the stencil.
  camera->SetCullingMask(1u << 0);
  SceneObject& eye = SceneObject::Create("second camera");
  eye.transform().SetPosition({0, 0, -10});
  Camera& second = eye.AddComponent<Camera>();
  second.SetOrthographic(true);
  // Half the view's height in units, 64 / 8 / 2 = 4, which gives this camera the same pixel scale
  // as the first.
  second.SetOrthographicSize(kSize / kPixelsPerUnit / 2);
  second.SetTargetTexture(target);
  second.SetClearFlags(CameraClearFlags::Nothing);
  second.SetCullingMask(1u << kMasked);
  second.SetEnabled(false);  // rendered by hand, after the first

  SpriteMask& mask = SceneObject::Create("mask").AddComponent<SpriteMask>();
  mask.SetSprite(&WhiteSprite());
  mask.transform().SetLocalScale({2, 2, 1});  // pixels 24 .. 40
  mask.sceneObject().SetLayer(kMasked);
  SpriteRenderer& inside = AddSprite("inside", {}, Color::red, {6, 6, 1});
  inside.SetMaskInteraction(SpriteMaskInteraction::VisibleInsideMask);
  inside.sceneObject().SetLayer(kMasked);
  Render();
  second.Render();
  // Red here proves that the mask reached the stencil. Without that, the black pixel at the end
  // would say nothing about a leftover mask, so the test stops if it fails.
  ASSERT_TRUE(SameColor(PixelAt(32, 32), Color::red));

  mask.SetEnabled(false);
  Render();         // clears colour and stencil, touching neither with a draw
  // If the pending clear were lost, the stencil would still hold the mask of the first round and
  // the sprite would show red at the centre.
  second.Render();  // no mask any more: nothing is inside
  EXPECT_TRUE(SameColor(PixelAt(32, 32), Color::black));
}

TEST_F(RenderersTest, LinesWidenAndFadeFromStartToEnd) {
  LineRenderer& line = SceneObject::Create("line").AddComponent<LineRenderer>();
  // The points land on pixels (8, 32), (32, 32) and (56, 40), so the second half climbs and the
  // end is checked higher up than the start.
  line.SetPositions(std::vector<Vec3>{{-3, 0, 0}, {0, 0, 0}, {3, 1, 0}});
  line.SetStartWidth(1.0f);
  line.SetEndWidth(0.25f);
  line.SetStartColor(Color::red);
  line.SetEndColor(Color::blue);
  Render();
  const Color start = PixelAt(9, 32);
  // The colour fades along the whole line, so one pixel in from the start it is no longer pure
  // red. Hence limits instead of an exact match.
  EXPECT_GT(start.r, 0.9f);
  EXPECT_LT(start.b, 0.1f);
  EXPECT_TRUE(SameColor(PixelAt(9, 36), Color::black)) << "half a unit wide on each side is 4 px";
  EXPECT_FALSE(SameColor(PixelAt(9, 34), Color::black));
  // The centre of pixel 54 is x = 2.8125, where the line has climbed to y = 0.9375, row 39. The
  // width there is near 0.25 units, about one pixel to either side, so row 43 is clear of it.
  const Color end = PixelAt(54, 39);
  EXPECT_GT(end.b, 0.8f);
  EXPECT_TRUE(SameColor(PixelAt(54, 43), Color::black)) << "narrow at the end";
  // The points alone span exactly 6 units in x; the excess comes from the line's width.
  EXPECT_GT(line.bounds().size().x, 6.0f);
}

TEST_F(RenderersTest, TrailsFollowTheirObjectAndForgetOldPoints) {
  TrailRenderer& trail = SceneObject::Create("trail").AddComponent<TrailRenderer>();
  // The four steps below must take less than this time together, or the oldest point would expire
  // before the count is checked.
  trail.SetTime(0.1f);
  trail.SetMinVertexDistance(0.5f);
  trail.SetStartColor(Color::white);
  trail.SetEndColor(Color::white);
  trail.SetEndWidth(1.0f);
  for (int frame = 0; frame < 4; ++frame) {
    // The object moves one unit a frame, above the minimum distance of 0.5, so each of the four
    // steps leaves a point.
    trail.transform().SetPosition({-3.0f + frame, 0, 0});
    Step();
  }
  EXPECT_EQ(trail.positionCount(), 4);
  Render();
  EXPECT_TRUE(SameColor(PixelAt(16, 32), Color::white)) << "between the old points";
  trail.transform().SetPosition({0.2f, 0, 0});
  Step();
  EXPECT_EQ(trail.positionCount(), 4) << "closer than the minimum distance: no new point";
  Step(10);  // over 0.1 s without moving: only the point where it stands is left
  EXPECT_EQ(trail.positionCount(), 1);
  trail.Clear();
  EXPECT_EQ(trail.positionCount(), 0);
}

TEST_F(RenderersTest, MeshRenderersDrawEachSubMeshWithItsMaterial) {
  SceneObject& object = SceneObject::Create("mesh");
  MeshFilter& filter = object.AddComponent<MeshFilter>();
  // The filter was given no mesh, so mesh() hands out one of its own to fill. The renderer added
  // later is not told about it and finds it through the filter on the same object.
  Mesh& mesh = filter.mesh();
  const std::vector<Vec3> vertices = {{-3, -1, 0}, {-1, -1, 0}, {-3, 1, 0}, {-1, 1, 0},
                                      {1, -1, 0},  {3, -1, 0},  {1, 1, 0},  {3, 1, 0}};
  ASSERT_TRUE(mesh.SetVertices(vertices));
  // The first sub-mesh uses vertices 0 to 3, the square over pixels 8 to 24, and the second 4 to
  // 7, the square over 40 to 56. Pixels 16 and 48 are their middles.
  ASSERT_TRUE(mesh.SetTriangles(std::vector<std::int32_t>{0, 1, 2, 2, 1, 3}, 0));
  ASSERT_TRUE(mesh.SetTriangles(std::vector<std::int32_t>{4, 5, 6, 6, 5, 7}, 1));
  MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
  Material& red = ObjectStore::Create<Material>(*Shader::Find(BuiltinShaders::kUnlitColor));
  red.SetColor(Color::red);
  Material& green = ObjectStore::Create<Material>(red);
  green.SetColor(Color::green);
  std::vector<Material*> materials = {&red, &green};
  // Materials pair with sub-meshes by index: red for sub-mesh 0, green for 1.
  renderer.SetSharedMaterials(materials);
  Render();
  EXPECT_TRUE(SameColor(PixelAt(16, 32), Color::red));
  EXPECT_TRUE(SameColor(PixelAt(48, 32), Color::green));
  EXPECT_TRUE(SameColor(red.color(), Color::red)) << "the copy is a material of its own";

  materials.pop_back();
  renderer.SetSharedMaterials(materials);
  Render();
  EXPECT_TRUE(SameColor(PixelAt(48, 32), Color::black)) << "a sub-mesh without material";
}

// A fragment function that returns the texture in slot 0, which is the only property of the shader
// registered below. Alpha is forced to 1, so the result shows the sampled colour alone.
Color BlackPattern(const FragIn& in, const MaterialView& view) {
  return view.Sample(0, in.uv).WithAlpha(1.0f);
}

TEST_F(RenderersTest, MaterialsPropertyBlocksAndDefaults) {
  SpriteRenderer& renderer = AddSprite("tinted", {}, Color::white, {4, 4, 1});
  EXPECT_EQ(renderer.sharedMaterial(), nullptr) << "draws with the engine's sprite material";
  // The first call to material() makes a copy for this renderer and installs it as its shared
  // material; later calls return the same one.
  Material& own = renderer.material();
  const Ref<Material> ownRef(own);
  EXPECT_EQ(&renderer.material(), &own) << "made once";
  EXPECT_EQ(renderer.sharedMaterial(), &own);
  own.SetColor(Color::yellow);
  Render();
  EXPECT_TRUE(SameColor(PixelAt(32, 32), Color::yellow));

  MaterialPropertyBlock block;
  block.SetColor("_Color", Color::cyan);
  renderer.SetPropertyBlock(block);
  Render();
  EXPECT_TRUE(SameColor(PixelAt(32, 32), Color::cyan)) << "the block goes over the material";
  EXPECT_TRUE(SameColor(own.color(), Color::yellow));
  // An empty block counts as none, so this is how a block is removed.
  renderer.SetPropertyBlock({});
  EXPECT_FALSE(renderer.HasPropertyBlock());

  // An unset texture samples as the shader declares: white unless stated, black here.
  Shader pattern;
  pattern.name = "Test/BlackDefault";
  pattern.fragment = &BlackPattern;
  pattern.blend = BlendMode::Opaque;
  pattern.properties = {ShaderProperty::Texture("_Pattern", DefaultTexture::Black)};
  Material& patterned = ObjectStore::Create<Material>(Shader::Register(pattern));
  EXPECT_THROW(Shader::Register(pattern), std::invalid_argument) << "the name is taken";
  renderer.SetSharedMaterial(&patterned);
  // From here on the reference own refers to a destroyed material and must not be used.
  EXPECT_FALSE(ownRef) << "the renderer's copy goes once another material replaces it";
  camera->SetClearFlags(CameraClearFlags::Nothing);
  // The target is filled with gray and the camera keeps it. With the usual black background, a
  // black pixel would not show whether the sprite was drawn.
  target->Clear(true, true, Color::gray);
  Render();
  EXPECT_TRUE(SameColor(PixelAt(32, 32), Color::black));

  // A renderer's own copy goes with the renderer.
  const Ref<Material> copy(renderer.material());
  EXPECT_EQ(copy->shader().name, "Test/BlackDefault");
  DestroyNow(renderer.sceneObject());
  EXPECT_FALSE(copy);
  EXPECT_TRUE(Ref<Material>(patterned)) << "the shared one stays";
}

}  // namespace
}  // namespace engine::test
