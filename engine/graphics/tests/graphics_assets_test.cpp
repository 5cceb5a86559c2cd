// Pictures, sprites and materials loaded by address, the refs of content that name them, and the
// project's screen and sorting layers.

#include "engine/graphics/graphics_assets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/asset_loader.h"
#include "engine/assets/assets.h"
#include "engine/assets/content_error.h"
#include "engine/core/engine_context.h"
#include "engine/graphics/graphics_content.h"
#include "engine/graphics/image_codec.h"
#include "engine/graphics/material.h"
#include "engine/graphics/screen.h"
#include "engine/graphics/sorting_layer.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/texture2d.h"
#include "engine/reflect/program_types.h"
#include "engine/reflect/type_registry.h"
#include "engine/testing/content_folder.h"
#include "graphics_test_support.h"

namespace engine::test {
namespace {

// A configuration asset that names a picture, a sprite and a material.
class Artwork : public Object {
 public:
  // The "type" value in a config file must match this name for the loader to find the class.
  static constexpr std::string_view kTypeName = "Test.Artwork";
  static void Describe(TypeBuilder<Artwork>& b) {
    // These strings are the keys under "fields" in the config JSON, so renaming one breaks content
    // that uses it.
    b.field("picture", &Artwork::picture)
        .field("icon", &Artwork::icon)
        .field("paint", &Artwork::paint);
  }
  std::string_view typeName() const override { return kTypeName; }

  // Refs, unlike raw pointers, can be tested after their asset is unloaded: they then read as
  // missing.
  Ref<Texture2D> picture;
  Ref<Sprite> icon;
  Ref<Material> paint;
};

// A picture's file bytes as text, for a content folder.
std::string PictureFile(int width, int height, Color color, bool jpg = false) {
  Texture2D picture(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) picture.SetPixel(x, y, color);
  }
  // Quality applies to the JPG path only. JPG is lossy and drops alpha, so exact pixel checks
  // belong on PNG pictures.
  const std::vector<std::uint8_t> bytes =
      jpg ? ImageCodec::EncodeJpg(picture, 100) : ImageCodec::EncodePng(picture);
  // Building the string from an iterator pair keeps zero bytes, which a C string would cut short.
  return {bytes.begin(), bytes.end()};
}

class GraphicsAssetsTest : public GraphicsTest {
 protected:
  // What is alive of each kind, loaded or not: the test's own render target and the graphics
  // module's materials are there from the start.
  struct Live {
    std::size_t textures;
    std::size_t sprites;
    std::size_t materials;
    // Lets a test compare all three counts in one EXPECT_EQ.
    friend bool operator==(const Live&, const Live&) = default;
  };
  // Counts whole kinds rather than particular objects, so tests take one reading before loading
  // and compare later readings with it.
  static Live LiveNow() {
    const auto& objects = EngineContext::Required().objects();
    return {objects.LiveCount<Texture2D>(), objects.LiveCount<Sprite>(),
            objects.LiveCount<Material>()};
  }
  // A frame is run after the request, so the checks that follow see the state once the unload has
  // been carried through.
  void UnloadUnused() {
    Assets::UnloadUnused();
    Step();
  }

  // Tests first add entries (address, file, kind, text) and plain side files such as metadata,
  // then call Open.
  testing::ContentFolder content;
};

TEST_F(GraphicsAssetsTest, TheSampleBadgeDrawsItsSpritesOnTheProjectsLayersAndGoesWithItsCopy) {
  // Taken before the content opens, so the final comparison also covers whatever opening it
  // creates.
  const Live before = LiveNow();
  ASSERT_TRUE(Assets::OpenContent(TUFFIN_SAMPLE_CONTENT));
  EXPECT_EQ(Screen::width(), 1280);
  EXPECT_EQ(Screen::height(), 720);
  // The layer's value is its place in the project's list, which decides what is drawn in front.
  EXPECT_EQ(SortingLayer::GetLayerValueFromName("Front"), 2);

  LoadHandle<SceneObject> badge = Assets::InstantiateAsync("prefabs/badge");
  Step();  // the copy is made in the platform pump and drawn in the same frame's render phase
  ASSERT_EQ(badge.Status(), LoadStatus::Succeeded) << badge.error();
  // The count is of uses, not of copies: the texture is loaded once and held three times.
  EXPECT_EQ(Assets::LoadCount("textures/badge"), 3) << "its two sprites and the material's texture";
  EXPECT_EQ(LiveNow(), (Live{before.textures + 1, before.sprites + 2, before.materials + 1}));

  // The backdrop (the whole 4 x 4 picture, 16 pixels a texel) is on "Background"; the face (the
  // picture's top-right quarter, 16 pixels a texel over the middle 32 x 32) is on "Front" and
  // tinted by its material's _Color (0, 1, 1), though it comes first in the template.
  struct Pixel {
    int x, y;
    Color color;
    const char* what;
  };
  // Each sample lies well inside a texel. The backdrop's corners sit outside the face, which
  // covers pixels 16 to 47. The tint multiplies per channel: yellow (1, 1, 0) by (0, 1, 1) gives
  // (0, 1, 0), green; magenta (1, 0, 1) gives blue; cyan is unchanged; white becomes cyan.
  for (const Pixel& pixel : {
           Pixel{4, 4, Color::red, "backdrop, bottom left"},
           Pixel{60, 4, Color::green, "backdrop, bottom right"},
           Pixel{4, 60, Color::blue, "backdrop, top left"},
           Pixel{60, 60, Color::white, "backdrop, top right"},
           Pixel{20, 20, Color::green, "face, yellow tinted"},
           Pixel{44, 20, Color::cyan, "face, cyan"},
           Pixel{20, 44, Color::blue, "face, magenta tinted"},
           Pixel{44, 44, Color::cyan, "face, white tinted"},
       }) {
    EXPECT_TRUE(SameColor(PixelAt(pixel.x, pixel.y), pixel.color)) << pixel.what;
  }

  // Releasing the copy ends the last use of the prefab. A single unload must then take the whole
  // chain, from prefab through material and sprites to texture.
  ASSERT_TRUE(Assets::ReleaseInstance(*badge.Result()));
  UnloadUnused();
  EXPECT_FALSE(Assets::IsLoaded("prefabs/badge"));
  EXPECT_FALSE(Assets::IsLoaded("materials/badge"));
  EXPECT_FALSE(Assets::IsLoaded("textures/badge"));
  EXPECT_EQ(LiveNow(), before) << "the texture and its sprites went with the last user";
}

TEST_F(GraphicsAssetsTest, ConfigurationAssetRefsGetTheTextureTheSpriteAndTheMaterial) {
  // Registration has to come before the load, which looks up "Test.Artwork" to build the object.
  ProgramTypes::Registry().Register<Artwork>();
  // The final true asks for a JPG. No metadata file is added, so this picture shows the import
  // defaults.
  content.Entry("pictures/photo", "pictures/photo.jpg", "Texture",
                PictureFile(8, 6, Color::white, true));
  // The metadata file is found by the picture's file name plus ".meta.json". Rects are written as
  // [x, y, width, height] in pixels.
  content.Entry("pictures/sheet", "pictures/sheet.png", "Texture", PictureFile(4, 4, Color::red))
      .File("pictures/sheet.png.meta.json",
            R"({"filter": 0, "wrap": 1, "sprites": [{"name": "dot", "rect": [1, 1, 2, 2]}]})");
  // The material names the same picture as the config does, which sets up the sharing checked
  // below.
  content.Entry("materials/paper", "materials/paper.material.json", "Material", R"({
      "shader": "Engine/Unlit", "renderQueue": 2000,
      "textures": [{"name": "_MainTex", "texture": "pictures/photo", "scale": [2, 1]}]})");
  // The part after '#' picks a named sprite out of a picture, so "pictures/sheet#dot" gives a
  // Sprite while "pictures/sheet" gives the Texture2D.
  content.Entry("configs/art", "configs/art.asset.json", "Config", R"({
      "type": "Test.Artwork",
      "fields": {"picture": {"$asset": "pictures/photo"}, "icon": {"$asset": "pictures/sheet#dot"},
                 "paint": {"$asset": "materials/paper"}}})");
  ASSERT_TRUE(content.Open());
  const Live before = LiveNow();

  auto art = Assets::LoadAssetAsync<Artwork>("configs/art");
  // One frame is enough for the config and everything it refers to, directly or through the
  // material.
  Step();
  ASSERT_EQ(art.Status(), LoadStatus::Succeeded) << art.error();
  const Artwork& loaded = *art.Result();
  ASSERT_TRUE(loaded.picture);
  EXPECT_EQ(loaded.picture->name(), "photo");
  EXPECT_EQ(loaded.picture->format(), TextureFormat::RGB24) << "a JPG has no alpha";
  EXPECT_EQ(loaded.picture->width(), 8);
  EXPECT_EQ(loaded.picture->filterMode(), FilterMode::Bilinear) << "no metadata: the defaults";
  ASSERT_TRUE(loaded.icon);
  EXPECT_EQ(loaded.icon->name(), "dot");
  EXPECT_EQ(loaded.icon->rect(), Rect(1, 1, 2, 2));
  // The sprite's texture carries the sheet's own settings: "wrap" 1 reads back as Repeat.
  EXPECT_EQ(loaded.icon->texture()->wrapMode(), TextureWrapMode::Repeat);
  EXPECT_TRUE(SameColor(loaded.icon->texture()->GetPixel(1, 1), Color::red));
  ASSERT_TRUE(loaded.paint);
  EXPECT_EQ(loaded.paint->shader().name, "Engine/Unlit");
  EXPECT_EQ(loaded.paint->renderQueue(), 2000);
  EXPECT_EQ(loaded.paint->mainTexture(), loaded.picture.get()) << "one texture per address";
  EXPECT_EQ(loaded.paint->GetTextureScale("_MainTex"), Vec2(2, 1));
  EXPECT_EQ(Assets::LoadCount("pictures/photo"), 2) << "the config's ref and the material's";
  // Two textures (photo and sheet), one sprite (dot) and one material. The photo counts once
  // although two assets use it.
  EXPECT_EQ(LiveNow(), (Live{before.textures + 2, before.sprites + 1, before.materials + 1}));

  // The refs are copied out because the config object that holds them is itself unloaded, after
  // which "loaded" must not be touched.
  const Ref<Texture2D> picture = loaded.picture;
  const Ref<Sprite> icon = loaded.icon;
  Assets::Release(art);
  UnloadUnused();
  // The config was the only asset loaded by hand, so releasing it leaves its dependencies without
  // a user too.
  EXPECT_EQ(Assets::loadedCount(), 0u);
  EXPECT_FALSE(art.Result());
  EXPECT_FALSE(picture) << "refs to what was unloaded read missing";
  EXPECT_FALSE(icon);
  EXPECT_EQ(LiveNow(), before);
}

TEST_F(GraphicsAssetsTest, BadPicturesMetadataAndMaterialsFailTheirLoadNamingTheFile) {
  const std::string picture = PictureFile(4, 4, Color::blue);
  // Adds a valid picture with the given metadata beside it, so a failure can only come from the
  // metadata.
  const auto sheet = [&](const std::string& name, const std::string& meta) {
    content.Entry("textures/" + name, "textures/" + name + ".png", "Texture", picture)
        .File("textures/" + name + ".png.meta.json", meta);
  };
  // The one good sheet. It serves the missing-part case, the wrong-kind load and the material that
  // names a sprite.
  sheet("ok", R"({"sprites": [{"name": "a", "rect": [0, 0, 2, 2]}]})");
  sheet("typo", R"({"filtr": 0})");
  sheet("mode", R"({"wrap": 2})");
  sheet("twice", R"({"sprites": [{"name": "a", "rect": [0, 0, 1, 1]},
                                  {"name": "a", "rect": [1, 1, 1, 1]}]})");
  sheet("unnamed", R"({"sprites": [{"rect": [0, 0, 1, 1]}]})");
  // The picture is 4 wide, and this rect runs from 2 to 2 + 4 = 6.
  sheet("outside", R"({"sprites": [{"name": "wide", "rect": [2, 0, 4, 4]}]})");
  content.Entry("textures/garbage", "textures/garbage.png", "Texture", "not a picture");
  const auto material = [&](const std::string& name, const std::string& text) {
    content.Entry("materials/" + name, "materials/" + name + ".material.json", "Material", text);
  };
  material("shaderless", R"({"shader": "Nope/Missing"})");
  // No entry is added for "textures/gone", so the material parses but its dependency cannot be
  // found.
  material("lost", R"({"shader": "Engine/Sprite",
                       "textures": [{"name": "_MainTex", "texture": "textures/gone"}]})");
  // This address exists and loads, but as a Sprite, so the failure is about kind rather than
  // absence.
  material("sprite", R"({"shader": "Engine/Sprite",
                         "textures": [{"name": "_MainTex", "texture": "textures/ok#a"}]})");
  ASSERT_TRUE(content.Open());
  const Live before = LiveNow();

  struct Case {
    const char* address;
    const char* error;
  };
  // Each text is matched as a part of the error. It names the file or address at fault and, where
  // it helps, the exact field, while leaving the rest of the wording free.
  for (const Case& c : {
           Case{"textures/typo", "textures/typo.png.meta.json: unknown field 'filtr'"},
           Case{"textures/mode", "textures/mode.png.meta.json: wrap: expected 0 (clamp) or 1"},
           Case{"textures/twice",
                "textures/twice.png.meta.json: sprites[1].name: 'a' is named "
                "twice"},
           Case{"textures/unnamed",
                "unnamed.png.meta.json: sprites[0].name: a sprite needs a "
                "name"},
           Case{"textures/outside", "textures/outside.png: sprite 'wide': "},
           Case{"textures/garbage", "textures/garbage.png: cannot decode the picture: "},
           Case{"textures/ok#b",
                "No asset at address 'textures/ok#b': 'textures/ok' has no part "
                "named 'b'"},
           Case{"materials/shaderless",
                "materials/shaderless.material.json: shader: no shader "
                "is registered as 'Nope/Missing'"},
           Case{"materials/lost",
                "materials/lost.material.json: No asset at address "
                "'textures/gone'"},
           Case{"materials/sprite",
                "materials/sprite.material.json: textures[0].texture: the "
                "asset at 'textures/ok#a' is a Sprite, not a texture"},
       }) {
    SCOPED_TRACE(c.address);
    // Loading without a type keeps a kind mismatch from hiding the error under test.
    auto handle = Assets::LoadAssetAsync(c.address);
    Step();
    EXPECT_EQ(handle.Status(), LoadStatus::Failed);
    EXPECT_NE(handle.error().find(c.error), std::string::npos) << handle.error();
  }
  // Here the asset itself is fine and only the requested type is wrong, so the error comes from
  // the typed load.
  auto wrongKind = Assets::LoadAssetAsync<Sprite>("textures/ok");
  Step();
  EXPECT_NE(wrongKind.error().find("The asset at 'textures/ok' is a Texture2D, not a"),
            std::string::npos)
      << wrongKind.error();
  // No handle is released in this test, so the counts return to their start only if failed loads
  // hold nothing.
  UnloadUnused();
  EXPECT_EQ(LiveNow(), before) << "nothing half-made stays";
}

// The seeds of the graphics content fuzz target are valid content, so the fuzzer starts from
// inputs that reach past the reader into the loaders.
TEST_F(GraphicsAssetsTest, EveryFuzzSeedLoadsAsWhatItIs) {
  // Materials built below may refer to this texture, so it is declared outside the loop and
  // outlives each of them.
  Texture2D paper(4, 4);
  const std::vector<std::uint8_t> picture = ImageCodec::EncodePng(paper);
  // Knows a single address and answers null for any other, so a material seed may name no texture
  // but "textures/paper".
  const AssetResolver resolve = [&](std::string_view address) -> Object* {
    return address == "textures/paper" ? &paper : nullptr;
  };
  const std::filesystem::path file = "seed";
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(TUFFIN_GRAPHICS_CONTENT_CORPUS)) {
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    std::ifstream in(entry.path(), std::ios::binary);
    // The extra parentheses around the first argument stop the line from being parsed as a
    // function declaration.
    const std::vector<std::uint8_t> text((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
    try {
      // The file name chooses the loader: names starting with "meta" are picture metadata, all
      // others are materials.
      const bool meta = name.starts_with("meta");
      // For metadata the seed is the side text and the encoded paper is the main file. For a
      // material the seed is the main file and there is no side text.
      const AssetSource source =
          meta ? AssetSource{"t", "Texture", file, "seed.png", picture, text, "seed.png.meta.json"}
               : AssetSource{"m", "Material", file, "seed.material.json", text, std::nullopt, {}};
      // Preparing and building run back to back here, so an error from either stage lands in the
      // same catch.
      LoadedAsset built = (meta ? PreparePicture(source) : PrepareMaterial(source))->Build(resolve);
      EXPECT_NE(built.get(), nullptr);
      // The built asset is destroyed on each pass, before the next seed is tried.
      built.Destroy();
    } catch (const ContentError& error) {
      // Records the failure and carries on, so one run names each bad seed.
      ADD_FAILURE() << error.what();
    }
    ++seeds;
  }
  // An empty corpus folder would otherwise pass without testing anything.
  EXPECT_GE(seeds, 4);
}

TEST_F(GraphicsAssetsTest, TheProjectSetsTheScreenAndTheSortingLayers) {
  struct Case {
    const char* project;  // nullptr: no project.json
    int width, height;
    std::vector<std::string> layers;
    const char* error;  // nullptr: opens cleanly
  };
  // A list without "Default" gets it put in front: ["Top"] becomes Default, Top. A list that has
  // it keeps its own order. One bad side, such as width 0 with height 480, discards the whole size
  // and gives 1920 x 1080.
  const std::vector<Case> cases{
      {R"({"screen": {"width": 640, "height": 480}, "sortingLayers": ["Back", "Default", "Top"]})",
       640,
       480,
       {"Back", "Default", "Top"},
       nullptr},
      {R"({"sortingLayers": ["Top"]})", 1920, 1080, {"Default", "Top"}, nullptr},
      {nullptr, 1920, 1080, {"Default"}, nullptr},
      {R"({"screen": {"width": 0, "height": 480}})",
       1920,
       1080,
       {"Default"},
       "project.json: screen: each side must lie in 1 .. 16384 pixels"},
      {R"({"screen": {"width": 20000, "height": 480}})",
       1920,
       1080,
       {"Default"},
       "project.json: screen: each side"},
      {R"({"sortingLayers": ["Top", "Top"]})",
       1920,
       1080,
       {"Default"},
       "project.json: sortingLayers: 'Top' is listed twice"},
      {R"({"sortingLayers": [""]})",
       1920,
       1080,
       {"Default"},
       "project.json: sortingLayers: a layer needs a name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.project != nullptr ? c.project : "no project.json");
    // Cleared for each case so that an error logged by an earlier one cannot satisfy this one's
    // check.
    logs().Clear();
    // Starts from values no case expects. Even a rejected or absent project file must therefore
    // put the defaults back, not leave the old settings.
    Screen::SetResolution(100, 100);
    SortingLayer::SetLayers({"Old"});
    // A fresh folder per case keeps one case's project.json from reaching the next.
    testing::ContentFolder folder;
    if (c.project != nullptr) folder.File("project.json", c.project);
    EXPECT_EQ(folder.Open(), c.error == nullptr);
    if (c.error != nullptr) {
      EXPECT_TRUE(logs().Contains(LogLevel::Error, c.error));
    }
    EXPECT_EQ(Screen::width(), c.width);
    EXPECT_EQ(Screen::height(), c.height);
    std::vector<std::string> names;
    // Names are gathered in layer order, so the comparison checks the drawing order as well as the
    // set.
    for (const SortingLayer::Layer& layer : SortingLayer::layers()) names.push_back(layer.name);
    EXPECT_EQ(names, c.layers);
  }
}

}  // namespace
}  // namespace engine::test
