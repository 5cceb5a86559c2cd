/*
 * Runs the sprite and fur effect components inside a test engine and checks what they leave in
 * renderers, materials, textures and logs. A test builds scene objects by hand, advances the
 * engine by a frame or draws through a camera, then reads the result back. Which of the two it
 * does matters: some effects act on the frame update, others only just before their object is
 * drawn. Components that read their settings on waking are set up on an inactive object, which is
 * then activated. The last tests cover type registration and a prefab loaded from content, where
 * references and assets arrive through serialised fields.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/assets/text_asset.h"
#include "engine/core/destroy.h"
#include "engine/core/instantiate.h"
#include "engine/core/object_store.h"
#include "engine/core/scene_object.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/image_codec.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/mesh_filter.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/render_texture.h"
#include "engine/graphics/shader.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/quat.h"
#include "engine/math/vec4.h"
#include "engine/platform/application.h"
#include "engine/reflect/program_types.h"
#include "engine/reflect/type_registry.h"
#include "engine/serialize/json_utility.h"
#include "engine/testing/content_folder.h"
#include "sprite_effects_test_support.h"
#include "toolkit/sprite_effects/background_horizontal_scroll.h"
#include "toolkit/sprite_effects/background_vertical_scroll.h"
#include "toolkit/sprite_effects/grass_sprites_pack_h.h"
#include "toolkit/sprite_effects/renderers_group.h"
#include "toolkit/sprite_effects/sprite_effects_shaders.h"
#include "toolkit/sprite_effects/sprite_effects_types.h"
#include "toolkit/sprite_effects/sprite_uv_scroll.h"
#include "toolkit/sprite_effects/vigneting_sprite.h"
#include "toolkit/sprite_effects/zarn_fur.h"
#include "toolkit/sprite_effects/zarn_materials_color.h"
#include "toolkit/sprite_effects/zarn_sprite_additional_jpg_texture.h"
#include "toolkit/sprite_effects/zarn_sprite_material_center.h"
#include "toolkit/sprite_effects/zarn_sprite_material_texture_transform.h"

namespace Zarn::Fx {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec3;
using engine::Vec4;

// Adds shader registration and a camera to the shared fixture of the same name. The testing::
// prefix picks the base class, while TEST_F below picks this one.
class SpriteEffectsTest : public testing::SpriteEffectsTest {
 protected:
  void SetUp() override {
    testing::SpriteEffectsTest::SetUp();
    // Must come before a test looks up kUVScroll, since the result of Shader::Find is dereferenced
    // straight away.
    Sprites::SpriteEffectsShaders::Register();
  }

  // An orthographic camera at the origin looking along +z, 2 units high, into a 16 x 8 target.
  engine::Camera& MakeCamera() {
    // 16 x 8 pixels give an aspect of 2, so with a half height of 1 the view spans x from -2 to 2
    // and y from -1 to 1, at 4 pixels a unit.
    target = &engine::ObjectStore::Create<engine::RenderTexture>(16, 8, 24);
    SceneObject& eye = SceneObject::Create("camera");
    // Set back along z so that objects at z = 0 and z = 3 both lie in front of the camera.
    eye.transform().SetPosition({0, 0, -10});
    engine::Camera& camera = eye.AddComponent<engine::Camera>();
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(1.0f);
    camera.SetTargetTexture(target);
    return camera;
  }

  // Null until MakeCamera runs; a second call would replace it, so pixels are read from the camera
  // made last.
  engine::RenderTexture* target = nullptr;
};

TEST_F(SpriteEffectsTest, UVScrollAdvancesByTheSpritesWidthAndTheShaderDrawsIt) {
  // A 4-unit-wide sprite of a texture whose left half is red and right half blue.
  engine::Texture2D& texture = engine::ObjectStore::Create<engine::Texture2D>(2, 1);
  // Point filtering keeps the two texels from blending, which lets the pixel checks below compare
  // exact colours.
  texture.SetFilterMode(engine::FilterMode::Point);
  texture.SetPixel(0, 0, Color::red);
  texture.SetPixel(1, 0, Color::blue);
  // 2 texels at 0.5 pixels per unit make the sprite 4 units wide, exactly the width of the
  // camera's view.
  engine::Sprite& sprite = engine::Sprite::Create(texture, engine::Rect(0, 0, 2, 1), {0.5f, 0.5f},
                                                  0.5f, 0, engine::SpriteMeshType::FullRect);
  SceneObject& background = SceneObject::Create("background");
  engine::SpriteRenderer& renderer = background.AddComponent<engine::SpriteRenderer>();
  renderer.SetSprite(&sprite);
  renderer.SetSharedMaterial(&engine::ObjectStore::Create<engine::Material>(
      *engine::Shader::Find(Sprites::SpriteEffectsShaders::kUVScroll)));
  Sprites::SpriteUVScroll& scroll = background.AddComponent<Sprites::SpriteUVScroll>();
  // 120 units a second over a 4-unit sprite is half a width per frame.
  scroll.SetWorldVelocity(120.0f);

  // A step lasts 1/60 s, so the scroll moves 120 / 60 = 2 units, and 2 / 4 = 0.5 of the sprite's
  // width.
  Step();
  EXPECT_NEAR(scroll.texturePosition(), 0.5f, 1e-5f);
  EXPECT_TRUE(renderer.material().GetVector("_UVOffset") == Vec4(0.5f, 0, 0, 0));
  // Another half width brings the position to 1.0, which wraps to 0 instead of growing without
  // limit.
  Step();
  EXPECT_NEAR(scroll.texturePosition(), 0.0f, 1e-5f) << "kept in [0, 1)";

  // -30 / 60 = -0.5 units, and -0.5 / 4 = -0.125; the result is not shifted up to 0.875.
  scroll.SetWorldVelocity(-30.0f);  // an eighth backwards: the remainder keeps the sign
  Step();
  EXPECT_NEAR(scroll.texturePosition(), -0.125f, 1e-5f);

  // The offset is written by hand to test the shader on its own; disabling the component keeps it
  // from writing its own position over this value.
  renderer.material().SetVector("_UVOffset", Vec4(0.5f, 0, 0, 0));
  scroll.SetEnabled(false);
  MakeCamera().Render();
  // The left half of the view now shows the texture's right half.
  EXPECT_EQ(target->GetPixel(2, 4), Color::blue);
  // Pixel 13 samples u = 13.5 / 16 = 0.84, and adding 0.5 gives 1.34, which has to wrap to 0.34 to
  // land on red. Clamping at the edge would show blue.
  EXPECT_EQ(target->GetPixel(13, 4), Color::red);
}

TEST_F(SpriteEffectsTest, VignetteCoversTheCameraViewWithAMargin) {
  SceneObject& frame = SceneObject::Create("vignette");
  engine::SpriteRenderer& renderer = frame.AddComponent<engine::SpriteRenderer>();
  // The draw mode is sliced because the component works by changing the renderer's size, not the
  // object's scale.
  renderer.SetDrawMode(engine::SpriteDrawMode::Sliced);
  renderer.SetSize({3, 3});
  Sprites::VignetingSprite& vignette = frame.AddComponent<Sprites::VignetingSprite>();
  Step();
  EXPECT_EQ(renderer.size(), engine::Vec2(3, 3)) << "no camera: the size stays";

  vignette.vignetingCamera = &MakeCamera();  // aspect 2, half height 1
  Step();
  // The view is 2 * 1 * 2 = 4 wide and 2 high, and 0.1 is added to each dimension so that the
  // frame reaches past the edges.
  EXPECT_EQ(renderer.size(), engine::Vec2(4.1f, 2.1f));
}

TEST_F(SpriteEffectsTest, GrassBakesHeightsIntoBlueOnlyWhenAsked) {
  engine::Material& grassMaterial =
      engine::ObjectStore::Create<engine::Material>(*engine::Shader::Find("Engine/Sprite"));
  // Baking maps a height to (y - _HeightMin) / (_HeightMax - _HeightMin), so this range of 4 gives
  // round fractions for the heights used below.
  grassMaterial.SetFloat("_HeightMin", 2.0f);
  grassMaterial.SetFloat("_HeightMax", 6.0f);
  engine::Material& plainMaterial =
      engine::ObjectStore::Create<engine::Material>(*engine::Shader::Find("Engine/Sprite"));
  // Only one of the two limits is set, which must be enough to leave sprites with this material
  // out of the baking.
  plainMaterial.SetFloat("_HeightMin", 2.0f);

  SceneObject& pack = SceneObject::Create("grass");
  Sprites::GrassSpritesPackH& grass = pack.AddComponent<Sprites::GrassSpritesPackH>();
  // The sprites are children of the pack, since that is how it finds what to bake.
  engine::SpriteRenderer& high = AddSprite("high", {0, 7, 0}, &pack.transform());
  engine::SpriteRenderer& low = AddSprite("low", {0, 3, 0}, &pack.transform());
  engine::SpriteRenderer& plain = AddSprite("plain", {0, 3, 0}, &pack.transform());
  for (engine::SpriteRenderer* sprite : {&high, &low}) {
    sprite->SetSharedMaterial(&grassMaterial);
    sprite->SetColor(Color(0.1f, 0.2f, 0.3f, 0.4f));
  }
  plain.SetSharedMaterial(&plainMaterial);
  plain.SetColor(Color(0.1f, 0.2f, 0.3f, 0.4f));

  Step();
  EXPECT_EQ(low.color().b, 0.3f) << "nothing is baked while the game runs";

  grass.Apply();
  // (3 - 2) / (6 - 2) = 0.25 replaces blue; red, green and alpha keep their values.
  EXPECT_EQ(low.color(), Color(0.1f, 0.2f, 0.25f, 0.4f));
  // (7 - 2) / 4 = 1.25: a sprite above the maximum height goes past 1.
  EXPECT_EQ(high.color().b, 1.25f) << "unclamped";
  EXPECT_EQ(plain.color().b, 0.3f) << "its material lacks _HeightMax";

  low.transform().SetPosition({0, 4, 0});
  // In editor mode the ordinary update bakes too, so the move to y = 4 shows up as (4 - 2) / 4 =
  // 0.5 without a call to Apply.
  engine::Application::SetInEditorMode(true);
  Step();
  EXPECT_EQ(low.color().b, 0.5f);
  // With updates off the move to y = 5, which would bake to 0.75, must leave blue at 0.5.
  grass.SetApplyOnUpdate(false);
  low.transform().SetPosition({0, 5, 0});
  Step();
  // Editor mode is switched through a static call and not through an object of this test, so it is
  // turned back by hand.
  engine::Application::SetInEditorMode(false);
  EXPECT_EQ(low.color().b, 0.5f);
}

TEST_F(SpriteEffectsTest, MaterialsColorWritesTheSharedAssetsAfterEachFrame) {
  engine::Material& first =
      engine::ObjectStore::Create<engine::Material>(*engine::Shader::Find("Engine/Sprite"));
  engine::Material& second =
      engine::ObjectStore::Create<engine::Material>(*engine::Shader::Find("Engine/Sprite"));
  Sprites::ZarnMaterialsColor& tint =
      SceneObject::Create("tint").AddComponent<Sprites::ZarnMaterialsColor>();
  engine::Material& gone =
      engine::ObjectStore::Create<engine::Material>(*engine::Shader::Find("Engine/Sprite"));
  // The material about to be destroyed sits between the two live ones, so `second` gets its colour
  // only if the component steps over the dead entry and carries on.
  tint.SetMaterials({&first, &gone, &second});
  engine::DestroyNow(gone);
  tint.SetColor(Color(0.5f, 0.25f, 1, 1));
  // SetColor alone is not what is checked: the materials are read after a whole frame has run.
  Step();
  EXPECT_EQ(first.color(), Color(0.5f, 0.25f, 1, 1));
  EXPECT_EQ(second.color(), Color(0.5f, 0.25f, 1, 1));
}

TEST_F(SpriteEffectsTest, ExtraTextureIsDecodedOnWakeSetBeforeDrawsAndDestroyedWithIt) {
  engine::Texture2D& picture = engine::ObjectStore::Create<engine::Texture2D>(4, 2);
  for (int x = 0; x < 4; ++x) {
    for (int y = 0; y < 2; ++y) picture.SetPixel(x, y, Color::green);
  }
  engine::TextAsset& jpg = engine::ObjectStore::Create<engine::TextAsset>(
      "green", engine::ImageCodec::EncodeJpg(picture, 95));
  engine::Sprite& sprite = WhiteSprite(2.0f);
  // Counted after the picture and the sprite's own texture exist, so the comparison at the end
  // sees only textures made by the two components.
  const std::size_t texturesBefore = engine::ObjectStore::LiveCount<engine::Texture2D>();

  // Decoding happens on waking, so the bytes have to be assigned while the object is still
  // inactive.
  SceneObject& object = Dormant("with extra texture");
  engine::SpriteRenderer& renderer = object.AddComponent<engine::SpriteRenderer>();
  renderer.SetSprite(&sprite);
  Sprites::ZarnSpriteAdditionalJpgTexture& extra =
      object.AddComponent<Sprites::ZarnSpriteAdditionalJpgTexture>();
  extra.SetJpgTexture(&jpg);
  object.SetActive(true);
  ASSERT_NE(extra.texture(), nullptr);
  EXPECT_EQ(extra.texture()->width(), 4);
  EXPECT_EQ(extra.texture()->height(), 2);
  EXPECT_EQ(renderer.material().GetTexture("_Texture"), nullptr) << "set only before a draw";

  MakeCamera().Render();
  EXPECT_EQ(renderer.material().GetTexture("_Texture"), extra.texture());

  // Bytes that are no picture leave the small blank texture.
  SceneObject& broken = Dormant("broken");
  broken.AddComponent<engine::SpriteRenderer>();
  // Three bytes that do not form an image; the component must still end up with a texture, because
  // blank.texture() is dereferenced below.
  const std::vector<std::uint8_t> junk = {1, 2, 3};
  engine::TextAsset& notAPicture = engine::ObjectStore::Create<engine::TextAsset>("junk", junk);
  Sprites::ZarnSpriteAdditionalJpgTexture& blank =
      broken.AddComponent<Sprites::ZarnSpriteAdditionalJpgTexture>();
  blank.SetJpgTexture(&notAPicture);
  broken.SetActive(true);
  EXPECT_EQ(blank.texture()->width(), 2);

  engine::DestroyNow(object);
  engine::DestroyNow(broken);
  Step();  // the textures go at the next phase boundary
  // Both the decoded texture and the blank one must be gone, or the count stays above the starting
  // value.
  EXPECT_EQ(engine::ObjectStore::LiveCount<engine::Texture2D>(), texturesBefore);
}

TEST_F(SpriteEffectsTest, ExtraTextureDecodesBytesLoadedAsContent) {
  // The pixels are left unset because only the size is checked; 3 x 5 cannot be mistaken for the
  // blank texture, which is 2 wide.
  engine::Texture2D& picture = engine::ObjectStore::Create<engine::Texture2D>(3, 5);
  const std::vector<std::uint8_t> jpg = engine::ImageCodec::EncodeJpg(picture, 90);
  engine::testing::ContentFolder content;
  // The length is passed explicitly because JPEG data can contain zero bytes, which would cut
  // short a view built from the pointer alone.
  content.Entry("pictures/extra", "pictures/extra.jpg", "Text",
                std::string_view(reinterpret_cast<const char*>(jpg.data()), jpg.size()));
  ASSERT_TRUE(content.Open());
  auto bytes = engine::Assets::LoadAssetAsync<engine::TextAsset>("pictures/extra");
  // The load is asynchronous, and its result is read only after this frame has run.
  Step();
  ASSERT_TRUE(bytes.Result()) << bytes.error();

  SceneObject& object = Dormant("with loaded texture");
  object.AddComponent<engine::SpriteRenderer>();
  Sprites::ZarnSpriteAdditionalJpgTexture& extra =
      object.AddComponent<Sprites::ZarnSpriteAdditionalJpgTexture>();
  extra.SetJpgTexture(bytes.Result().get());
  object.SetActive(true);
  EXPECT_EQ(extra.texture()->width(), 3);
  EXPECT_EQ(extra.texture()->height(), 5);
}

TEST_F(SpriteEffectsTest, CenterAndTextureTransformFollowTheObjectBeforeEachDraw) {
  SceneObject& object = SceneObject::Create("shaded");
  // Within the view, so the object is drawn and its components get their chance to write to the
  // material.
  object.transform().SetPosition({0.5f, -0.25f, 3});
  engine::SpriteRenderer& renderer = object.AddComponent<engine::SpriteRenderer>();
  renderer.SetSprite(&WhiteSprite());
  object.AddComponent<Sprites::ZarnSpriteMaterialCenter>();
  object.AddComponent<Sprites::ZarnSpriteMaterialTextureTransform>();
  engine::Camera& camera = MakeCamera();
  // No Step is run in this test: the values checked come from drawing alone.
  camera.Render();
  EXPECT_TRUE(renderer.material().GetVector("_Center") == Vec4(0.5f, -0.25f, 3, 0));

  object.transform().SetPosition({-0.5f, 0.5f, 0});
  // The quarter turn makes the expected matrix hold a rotation as well as an offset, so passing on
  // the position alone would not match.
  object.transform().SetRotation(engine::Quat::Euler(0, 0, 90));
  camera.Render();
  EXPECT_TRUE(renderer.material().GetVector("_Center") == Vec4(-0.5f, 0.5f, 0, 0));
  EXPECT_EQ(renderer.material().GetMatrix("_TextureTransform"),
            object.transform().worldToLocalMatrix());

  // The view ends at x = 2, so a sprite at x = 50 is culled and the material keeps the centre from
  // the previous draw.
  object.transform().SetPosition({50, 0, 0});  // out of view: not drawn, not told
  camera.Render();
  EXPECT_TRUE(renderer.material().GetVector("_Center") == Vec4(-0.5f, 0.5f, 0, 0));
}

// Sets up a fur object that follows a separate bone, with helpers to run one physics step and read
// the resulting force.
class FurTest : public SpriteEffectsTest {
 protected:
  void SetUp() override {
    SpriteEffectsTest::SetUp();
    bone = &SceneObject::Create("bone").transform();
    SceneObject& body = Dormant("body");
    body.AddComponent<engine::MeshFilter>();
    renderer = &body.AddComponent<engine::MeshRenderer>();
    fur = &body.AddComponent<Fur::ZarnFur>();
    // Assigned before the body wakes, so the fur starts out with its bone already in place.
    fur->listenBone = bone;
    body.SetActive(true);
  }

  // One fixed step (0.02 s) in a frame of exactly that length.
  void PhysicsStep() { engine().Tick(0.02); }
  // Reads the force from the renderer's material, where the fur publishes it for the shader.
  Vec4 Force() { return renderer->material().GetVector(Fur::ZarnFur::kForceGlobal); }

  // These pointers do not own what they point to; SetUp fills them anew for each test, since gtest
  // builds a fresh fixture every time.
  engine::Transform* bone = nullptr;
  engine::MeshRenderer* renderer = nullptr;
  Fur::ZarnFur* fur = nullptr;
};

TEST_F(FurTest, ForceIsTheClampedSumOfRecentMovesAgainstTheBone) {
  PhysicsStep();
  EXPECT_TRUE(Force() == Vec4(0, 0, 0, 0)) << "a bone at rest";

  bone->SetPosition({2, 0.05f, 0});
  // The raw x sum is -4, times 10 is -40, which the clamp holds at -10. On y, 2 * (0 - 0.05) * 10
  // = -1 stays inside the limit and so shows the unclamped formula.
  PhysicsStep();
  const Vec4 pushed = Force();
  EXPECT_EQ(pushed.x, -10.0f) << "(0 - 2) + (0 - 2) times 10, clamped";
  EXPECT_NEAR(pushed.y, -1.0f, 1e-5f) << "two earlier positions at 0, times 10";
  EXPECT_EQ(pushed.w, 0.0f);

  // Only the last framesCount positions count: the move fades out.
  fur->framesCount = 2;
  // With the bone resting at its new place, three steps are enough to push the old positions out
  // of a history of two, and every difference becomes 0.
  PhysicsStep();
  PhysicsStep();
  PhysicsStep();
  EXPECT_TRUE(Force() == Vec4(0, 0, 0, 0));
  fur->framesCount = -1;  // nothing kept, nothing summed
  // A real move, so a zero force now can only mean that the empty history contributes nothing.
  bone->SetPosition({3, 0, 0});
  PhysicsStep();
  EXPECT_TRUE(Force() == Vec4(0, 0, 0, 0));
}

TEST_F(FurTest, LoadedFramesCountIsHeldToItsLimit) {
  // The number still fits a 32-bit int, so it is the component's own limit that acts and not a
  // failed parse. The error names the field, and the other field is loaded as usual.
  engine::JsonUtility::FromJsonOverwrite(R"({"framesCount": 2000000000, "scale": 3})", *fur);
  EXPECT_EQ(fur->framesCount, Fur::ZarnFur::kMaxFramesCount);
  EXPECT_EQ(fur->scale, 3.0f);
  EXPECT_TRUE(logs().Contains(engine::LogLevel::Error, "framesCount"));
}

TEST_F(FurTest, TestColorsLogsTheStartAndTheMiddleOfTheColourList) {
  engine::Mesh& mesh = engine::ObjectStore::Create<engine::Mesh>();
  // As many vertices as colours, because mesh colours are stored per vertex.
  std::vector<Vec3> vertices(150);
  std::vector<Color> colors(150);
  for (std::size_t i = 0; i < colors.size(); ++i) colors[i].a = i < 75 ? 0.25f : 0.75f;
  mesh.SetVertices(vertices);
  mesh.SetColors(colors);
  fur->GetComponent<engine::MeshFilter>()->SetSharedMesh(&mesh);
  fur->TestColors();
  std::size_t lines = 0;
  for (const engine::LogRecord& record : logs().Records()) {
    if (record.level == engine::LogLevel::Info) ++lines;
  }
  // The start gives a full 100 lines; the middle begins at 150 / 2 = 75, where only 75 colours are
  // left, so the second run must stop at the end of the list.
  EXPECT_EQ(lines, 100u + 75u);
}

TEST_F(SpriteEffectsTest, RenderersGroupSwitchesTheRenderersWithItself) {
  SceneObject& group = Dormant("group");
  engine::SpriteRenderer& own = group.AddComponent<engine::SpriteRenderer>();
  engine::SpriteRenderer& child = AddSprite("child", {}, &group.transform());
  engine::SpriteRenderer& hidden = AddSprite("hidden", {}, &group.transform());
  // Turned off on the child itself, so it stays inactive when the group is activated below.
  hidden.sceneObject().SetActive(false);
  // All three renderers start disabled, so one that is enabled later was switched on by the group.
  own.SetEnabled(false);
  child.SetEnabled(false);
  hidden.SetEnabled(false);
  Common::Sources::RenderersGroup& switcher = group.AddComponent<Common::Sources::RenderersGroup>();
  group.SetActive(true);
  EXPECT_TRUE(own.enabled());
  EXPECT_TRUE(child.enabled());
  EXPECT_FALSE(hidden.enabled()) << "inactive descendants are left alone";
  // The group's own renderer counts along with the active child.
  EXPECT_EQ(switcher.childs().size(), 2u);

  switcher.SetEnabled(false);
  EXPECT_FALSE(own.enabled());
  EXPECT_FALSE(child.enabled());
}

TEST_F(SpriteEffectsTest, ComponentsAreRegisteredWithTheirContentFields) {
  // A fresh local registry, so a type found in it can only have come from the registration call on
  // the next line.
  engine::TypeRegistry registry;
  RegisterToolkitSpriteEffectsTypes(registry);
  const engine::TypeInfo* scroll = registry.Find("Zarn.Fx.Sprites.BackgroundVerticalScroll");
  ASSERT_NE(scroll, nullptr);
  // Fields are looked up by the exact names that content uses as keys; renaming one here would
  // break stored prefabs.
  EXPECT_NE(scroll->FindField("_initOnAwake"), nullptr);
  const engine::TypeInfo* fur = registry.Find("Zarn.Fx.Fur.ZarnFur");
  ASSERT_NE(fur, nullptr);
  EXPECT_NE(fur->FindField("clampForce"), nullptr);
  EXPECT_NE(registry.Find("Zarn.Fx.Common.Sources.RenderersGroup"), nullptr);
}

TEST_F(SpriteEffectsTest, ContentWiresTheMarkersRootsCameraMaterialsBytesAndBone) {
  // The prefab names its components by type string, so the types must be in the program's registry
  // before it is loaded.
  RegisterToolkitSpriteEffectsTypes(engine::ProgramTypes::Registry());
  engine::Texture2D& picture = engine::ObjectStore::Create<engine::Texture2D>(3, 5);
  const std::vector<std::uint8_t> jpg = engine::ImageCodec::EncodeJpg(picture, 90);
  engine::testing::ContentFolder content;
  content.Entry("pictures/extra", "pictures/extra.jpg", "Text",
                std::string_view(reinterpret_cast<const char*>(jpg.data()), jpg.size()));
  content.Entry("materials/tint", "materials/tint.material.json", "Material",
                R"({"shader": "Engine/Unlit"})");
  // A "$id" field refers to the object in this prefab with that "id", and "$asset" to another
  // entry of the folder. Start has no transform and so sits at the origin, which puts Item, at 5
  // of 10, halfway between the markers on both axes.
  content.Entry("prefabs/backdrop", "prefabs/backdrop.prefab.json", "Template", R"({"objects": [{
      "name": "Backdrop",
      "components": [
        {"type": "Zarn.Fx.Sprites.BackgroundHorizontalScroll",
         "fields": {"_startPosition": {"$id": 1}, "_finishPosition": {"$id": 2},
                    "_itemsRoot": {"$id": 3}}},
        {"type": "Zarn.Fx.Sprites.BackgroundVerticalScroll",
         "fields": {"_startPosition": {"$id": 1}, "_finishPosition": {"$id": 2},
                    "_itemsRoot": {"$id": 3}, "_initOnAwake": false}},
        {"type": "Zarn.Fx.Sprites.ZarnMaterialsColor",
         "fields": {"_color": [1, 0, 0, 1], "_materials": [{"$asset": "materials/tint"}]}},
        {"type": "Zarn.Fx.Fur.ZarnFur", "fields": {"listenBone": {"$id": 4}}}],
      "children": [
        {"id": 1, "name": "Start"},
        {"id": 2, "name": "Finish", "transform": {"p": [10, 10, 0]}},
        {"id": 3, "name": "Items", "children": [
          {"name": "Item", "transform": {"p": [5, 5, 0]},
           "components": [{"type": "Engine.SpriteRenderer"}]}]},
        {"id": 4, "name": "Bone"},
        {"id": 5, "name": "Eye", "components": [{"type": "Engine.Camera"}]},
        {"name": "Vignette", "components": [
          {"type": "Engine.SpriteRenderer"},
          {"type": "Zarn.Fx.Sprites.VignetingSprite",
           "fields": {"vignetingCamera": {"$id": 5, "component": "Engine.Camera"}}},
          {"type": "Zarn.Fx.Sprites.ZarnSpriteAdditionalJpgTexture",
           "fields": {"_jpgTexture": {"$asset": "pictures/extra"}}}]}]}]})");
  ASSERT_TRUE(content.Open());
  auto backdrop = engine::Assets::LoadAssetAsync<SceneObject>("prefabs/backdrop");
  // Loaded separately to get a handle on the same shared material that the prefab lists, so the
  // colour written by the copy can be read here.
  auto tint = engine::Assets::LoadAssetAsync<engine::Material>("materials/tint");
  Step();
  ASSERT_TRUE(backdrop.Result()) << backdrop.error();
  ASSERT_TRUE(tint.Result()) << tint.error();

  // The checks run on a copy, so references between objects must lead to the copy's own children
  // and not back into the prefab.
  SceneObject& copy = engine::Instantiate(*backdrop.Result());
  engine::Transform& root = copy.transform();
  const auto& horizontal = *copy.GetComponent<Sprites::BackgroundHorizontalScroll>();
  // An assertion and not an expectation, because the next line indexes the list. The horizontal
  // scroll filled it on waking, without a call from here.
  ASSERT_EQ(horizontal.items().size(), 1u) << "the items root and both markers were read";
  EXPECT_FLOAT_EQ(horizontal.items()[0].Position, 0.5f);
  auto& vertical = *copy.GetComponent<Sprites::BackgroundVerticalScroll>();
  // Needed because the prefab sets _initOnAwake to false for this component.
  vertical.Initialize();
  ASSERT_EQ(vertical.items().size(), 1u);
  EXPECT_FLOAT_EQ(vertical.items()[0].Position, 0.5f);
  EXPECT_EQ(copy.GetComponent<Fur::ZarnFur>()->listenBone.get(), root.Find("Bone"));

  const SceneObject& vignette = root.Find("Vignette")->sceneObject();
  // The reference names a component on the object with id 5, so it must resolve to that Camera and
  // not merely to its object.
  EXPECT_EQ(vignette.GetComponent<Sprites::VignetingSprite>()->vignetingCamera.get(),
            root.Find("Eye")->sceneObject().GetComponent<engine::Camera>());
  const auto& extra = *vignette.GetComponent<Sprites::ZarnSpriteAdditionalJpgTexture>();
  EXPECT_EQ(extra.texture()->width(), 3) << "the bytes asset was decoded";

  // The tint component writes its colour during the frame, so the material is checked only after
  // this step.
  Step();
  EXPECT_EQ(tint.Result()->GetColor("_Color"), Color::red) << "the listed material follows";
  // Destroyed here while the asset handles and the content folder are still in scope.
  engine::DestroyNow(copy);
}

}  // namespace
}  // namespace Zarn::Fx
