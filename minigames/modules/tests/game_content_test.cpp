// The game's content folder (content/game) with every type up to the minigames, its content
// cache mounted: each catalog entry loads, the creative minigames' sample pictures decode as
// drawn, their brushes and patterns are what their descriptions draw, their stages hold a pool
// of stamps, and the sample tool lists read as each painter family's tools.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/asset_reference.h"
#include "engine/assets/assets.h"
#include "engine/core/behaviour.h"
#include "engine/core/scene_object.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/graphics/texture2d.h"
#include "engine/reflect/program_types.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/scene_manager.h"
#include "engine/testing/content_folder.h"
#include "minigames/creative/line_art/texture_rle_asset.h"
#include "minigames/creative/painting_tools/coloring_tool_controller.h"
#include "minigames/creative/painting_tools/coloring_tool_options.h"
#include "minigames/creative/painting_tools/stamp_tool_controllers.h"
#include "minigames/creative/painting_tools/stamp_tool_options.h"
#include "minigames/modules/install_modules.h"
#include "minigames/testing/minigames_test_engine.h"

namespace TuffinWickley::Minigames {
namespace {

namespace fs = std::filesystem;

// Holders of a tool list, as a painter's tool field holds one; only this test knows them.
class ColoringToolList : public engine::Behaviour {
  ENGINE_COMPONENT(ColoringToolList, "Test.ColoringToolList");

 public:
  static void Describe(engine::TypeBuilder<ColoringToolList>& b) {
    b.name(std::string(kEngineTypeName)).field("_toolOptions", &ColoringToolList::tools);
  }
  std::vector<Coloring::ToolOptions> tools;
};

class ShapeToolList : public engine::Behaviour {
  ENGINE_COMPONENT(ShapeToolList, "Test.ShapeToolList");

 public:
  static void Describe(engine::TypeBuilder<ShapeToolList>& b) {
    b.name(std::string(kEngineTypeName)).field("_toolOptions", &ShapeToolList::tools);
  }
  std::vector<ShapeCreate::ToolOptions> tools;
};

class MathToolList : public engine::Behaviour {
  ENGINE_COMPONENT(MathToolList, "Test.MathToolList");

 public:
  static void Describe(engine::TypeBuilder<MathToolList>& b) {
    b.name(std::string(kEngineTypeName)).field("_toolOptions", &MathToolList::tools);
  }
  std::vector<ColoringMath::ToolOptions> tools;
};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every minigame library's types, as the executable installs them.
class GameContentTest : public testing::MinigamesTestEngine<> {
 protected:
  void InstallModules(engine::Engine& made) override {
    MinigamesTestEngine::InstallModules(made);
    Minigames::InstallModules(made);
  }

  void SetUp() override {
    MinigamesTestEngine::SetUp();
    engine::Assets::SetLoadLatencyFrames(0);
    ASSERT_TRUE(engine::Assets::OpenContent(TUFFIN_GAME_CONTENT));
    ASSERT_TRUE(engine::Assets::MountContent(TUFFIN_GAME_CONTENT_CACHE))
        << "the build makes the spoken lines and pictures before this test";
  }

  template <class T>
  T& Load(std::string_view address) {
    engine::LoadHandle<T> load = engine::Assets::LoadAssetAsync<T>(address);
    EXPECT_TRUE(load.IsDone()) << load.error();
    return *load.Result();
  }

  // The region count the labelling logged last.
  std::string RegionLog() { return LastLogLine("Fill texture number of colors(shapes): "); }
};

TEST_F(GameContentTest, EveryCatalogEntryLoads) {
  std::vector<engine::LoadHandle<engine::Object>> loads;
  std::vector<std::string> scenes;
  for (const auto& [address, entry] : engine::Assets::catalog().entries()) {
    if (entry.type == "Scene") {
      scenes.push_back(address);  // the scene manager's to load
    } else {
      loads.push_back(engine::Assets::LoadAssetAsync(address));
    }
  }
  Step();
  for (const auto& load : loads) {
    EXPECT_EQ(load.Status(), engine::LoadStatus::Succeeded)
        << load.address() << ": " << load.error();
    engine::Assets::Release(load);
  }
  ASSERT_FALSE(scenes.empty());
  for (const std::string& scene : scenes) {
    const engine::OperationHandle loading =
        engine::SceneManager::LoadSceneAsync(engine::AssetReference(scene));
    Step();
    EXPECT_TRUE(loading.isDone()) << scene;
    EXPECT_EQ(loading.error(), "") << scene;
  }
  EXPECT_FALSE(logs().Contains(engine::LogLevel::Error, ""));
}

TEST_F(GameContentTest, TheSamplePicturesDecodeAsDrawn) {
  // The page: outside the frame, inside it, the sun, the house and its roof.
  const auto& page = Load<Coloring::TextureRLEAsset>("creative/line_art/Page");
  const std::optional<Coloring::ColoringTextures> pageTextures = page.CreateColoringTextures();
  ASSERT_TRUE(pageTextures.has_value());
  EXPECT_EQ(page.name(), "Page");
  EXPECT_EQ(RegionLog(), "Fill texture number of colors(shapes): 5");
  const std::vector<std::uint8_t>& outline = pageTextures->outline->storage();
  EXPECT_TRUE(std::any_of(outline.begin(), outline.end(), [](std::uint8_t a) {
    return a == 85 || a == 170;
  })) << "anti-aliased ink";

  // The letter: the outside (region 0, which its level hides), the letter and its counter.
  const auto& letter = Load<Coloring::TextureRLEAsset>("creative/line_art/LetterA");
  const std::optional<Coloring::ColoringTexturesWithAlpha> letterTextures =
      letter.CreateColoringTexturesWithAlpha(std::vector<std::int32_t>{0});
  ASSERT_TRUE(letterTextures.has_value());
  EXPECT_EQ(RegionLog(), "Fill texture number of colors(shapes): 3");
  const engine::Texture2D& ids = *letterTextures->colorMap;
  const engine::Texture2D& mask = *letterTextures->alpha;
  // Row 0 is the bottom of the picture: (2, 2) lies outside the letter, (32, 57) in its apex
  // and (32, 35) in the counter.
  EXPECT_EQ(ids.storage()[2 * 64 + 2], 255);
  EXPECT_EQ(mask.storage()[2 * 64 + 2], 0);
  EXPECT_EQ(ids.storage()[57 * 64 + 32], 251);
  EXPECT_EQ(mask.storage()[57 * 64 + 32], 255);
  EXPECT_EQ(ids.storage()[35 * 64 + 32], 247);
  EXPECT_EQ(mask.storage()[35 * 64 + 32], 255);

  // The mosaic: 80 tiles, so ids wrap after the 64th.
  const auto& mosaic = Load<Coloring::TextureRLEAsset>("creative/line_art/Mosaic");
  ASSERT_TRUE(mosaic.CreateColoringTextures().has_value());
  EXPECT_EQ(RegionLog(), "Fill texture number of colors(shapes): 80");
  EXPECT_EQ(logs().Count(engine::LogLevel::Error), 0u);
}

// The brushes and patterns are drawn by the build from their descriptions: each keeps the size,
// sampling and sprite the tools expect, the soft brush fades from a solid middle to a clear rim,
// the star is solid at its heart and clear between its points, and the patterns tile.
TEST_F(GameContentTest, TheBrushesAndPatternsAreTheirDescriptionsDrawn) {
  using engine::TextureWrapMode;
  const struct {
    const char* address;
    int side;
    TextureWrapMode wrap;
    float ppu;  // of its sprite, for the brushes; 0 for the patterns
  } pictures[] = {{"creative/brushes/round", 32, TextureWrapMode::Clamp, 32},
                  {"creative/brushes/fill", 4, TextureWrapMode::Clamp, 4},
                  {"creative/brushes/star", 32, TextureWrapMode::Clamp, 32},
                  {"creative/patterns/dots", 8, TextureWrapMode::Repeat, 0},
                  {"creative/patterns/stripes", 8, TextureWrapMode::Repeat, 0},
                  {"creative/patterns/paper", 8, TextureWrapMode::Repeat, 0}};
  for (const auto& picture : pictures) {
    SCOPED_TRACE(picture.address);
    const auto& texture = Load<engine::Texture2D>(picture.address);
    EXPECT_EQ(texture.width(), picture.side);
    EXPECT_EQ(texture.height(), picture.side);
    EXPECT_EQ(texture.wrapMode(), picture.wrap);
    if (picture.ppu > 0) {
      const std::string address = picture.address;
      const auto& sprite =
          Load<engine::Sprite>(address + "#" + address.substr(address.rfind('/') + 1));
      EXPECT_FLOAT_EQ(sprite.pixelsPerUnit(), picture.ppu);
      EXPECT_EQ(sprite.pivot(), engine::Vec2(picture.side / 2.0f, picture.side / 2.0f));
    }
  }

  const auto& round = Load<engine::Texture2D>("creative/brushes/round");
  EXPECT_EQ(round.GetPixel(16, 16), engine::Color::white);
  float last = 1.0f;
  int steps = 0;
  for (int x = 16; x < 32; ++x) {
    const float alpha = round.GetPixel(x, 16).a;
    EXPECT_LE(alpha, last) << "fading outwards at " << x;
    steps += alpha < last;
    last = alpha;
  }
  EXPECT_GE(steps, 8) << "soft, not a disc";
  EXPECT_LT(round.GetPixel(31, 16).a, 0.15f);
  EXPECT_EQ(round.GetPixel(0, 0).a, 0.0f);

  const auto& star = Load<engine::Texture2D>("creative/brushes/star");
  EXPECT_EQ(star.GetPixel(16, 16), engine::Color::white);
  EXPECT_EQ(star.GetPixel(16, 29).a, 1.0f) << "its top point";
  EXPECT_EQ(star.GetPixel(6, 28).a, 0.0f) << "between two points";
  EXPECT_EQ(star.GetPixel(16, 2).a, 0.0f) << "between its feet";

  // Half of each pattern is ink; the paper is opaque all over, in more than one tone.
  for (const char* address : {"creative/patterns/dots", "creative/patterns/stripes"}) {
    const auto& pattern = Load<engine::Texture2D>(address);
    int ink = 0;
    for (const engine::Color& pixel : pattern.GetPixels()) ink += pixel.a > 0.5f;
    EXPECT_EQ(ink, std::string_view(address).ends_with("dots") ? 16 : 32) << address;
  }
  const std::vector<engine::Color> paper =
      Load<engine::Texture2D>("creative/patterns/paper").GetPixels();
  EXPECT_TRUE(std::all_of(paper.begin(), paper.end(), [](engine::Color c) { return c.a == 1.0f; }));
  EXPECT_TRUE(
      std::any_of(paper.begin(), paper.end(), [&](engine::Color c) { return c != paper[0]; }));
}

TEST_F(GameContentTest, EachStageHoldsTenStampsSharingOneMaterialCopy) {
  const auto check = [](auto stamps, const engine::Material* shared) {
    ASSERT_EQ(stamps.size(), 10u);
    ASSERT_NE(shared, nullptr);
    for (const auto& stamp : stamps) {
      ASSERT_NE(stamp.get(), nullptr);
      EXPECT_EQ(stamp->sharedMaterial(), shared);
      EXPECT_FALSE(stamp->enabled());
    }
  };
  const auto instantiate = [](std::string_view address) -> engine::SceneObject& {
    engine::LoadHandle<engine::SceneObject> made = engine::Assets::InstantiateAsync(address);
    EXPECT_TRUE(made.IsDone()) << made.error();
    return *made.Result();
  };
  auto& coloring =
      *instantiate("creative/stages/ColoringStage").GetComponent<Coloring::ToolController>();
  coloring.Initialize();
  check(coloring.SpriteRenderers(), coloring.SharedMaterial());
  auto& shape =
      *instantiate("creative/stages/ShapeStage").GetComponent<ShapeCreate::ToolController>();
  shape.Initialize();
  check(shape.SpriteRenderers(), shape.SharedDrawMaterial());
  auto& math =
      *instantiate("creative/stages/MathStage").GetComponent<ColoringMath::ToolController>();
  math.Initialize();
  check(math.SpriteRenderers(), math.SharedDrawMaterial());
  EXPECT_NE(math.SharedEraseMaterial(), nullptr);
}

// The tool lists are the value a painter's tool field takes; until the painters exist they are
// read here, each as the field of a holder in a copy of the game's content.
TEST_F(GameContentTest, TheSampleToolListsReadAsEachFamilysTools) {
  engine::TypeRegistry& types = engine::ProgramTypes::Registry();
  types.Register<ColoringToolList>();
  types.Register<ShapeToolList>();
  types.Register<MathToolList>();

  const fs::path game = TUFFIN_GAME_CONTENT;
  engine::testing::ContentFolder copy;
  for (const auto& [address, entry] : engine::Assets::catalog().entries()) {
    if (!entry.folder.empty()) continue;  // the cache's, mounted beside the copy as well
    copy.Entry(address, entry.file, entry.type, ReadFile(game / entry.file));
    if (fs::exists(game / (entry.file + ".meta.json"))) {
      copy.File(entry.file + ".meta.json", ReadFile(game / (entry.file + ".meta.json")));
    }
  }
  copy.File("project.json", ReadFile(game / "project.json"));
  const struct {
    const char* address;
    const char* holder;
    const char* file;
  } lists[] = {{"tools/coloring", "Test.ColoringToolList", "ColoringTools.tools.json"},
               {"tools/shape", "Test.ShapeToolList", "ShapeTools.tools.json"},
               {"tools/math", "Test.MathToolList", "MathTools.tools.json"}};
  for (const auto& list : lists) {
    copy.Entry(list.address, std::string(list.address) + ".prefab.json", "Template",
               R"({"objects": [{"name": "Tools", "components": [{"type": ")" +
                   std::string(list.holder) + R"(", "fields": {"_toolOptions": )" +
                   ReadFile(game / "creative/tools" / list.file) + "}}]}]}");
  }
  ASSERT_TRUE(copy.Open());
  ASSERT_TRUE(engine::Assets::MountContent(TUFFIN_GAME_CONTENT_CACHE));

  const auto load = [](std::string_view address) -> engine::SceneObject& {
    engine::LoadHandle<engine::SceneObject> made = engine::Assets::InstantiateAsync(address);
    EXPECT_TRUE(made.IsDone()) << made.error();
    return *made.Result();
  };
  const auto& coloring = load("tools/coloring").GetComponent<ColoringToolList>()->tools;
  ASSERT_EQ(coloring.size(), 2u);
  EXPECT_EQ(coloring[0]._type, Coloring::PaintTool::Brush);
  EXPECT_NE(coloring[0]._brushSprite.get(), nullptr);
  EXPECT_TRUE(coloring[1]._once && !coloring[1]._move) << "a fill stays at the stage centre";

  const auto& shape = load("tools/shape").GetComponent<ShapeToolList>()->tools;
  ASSERT_EQ(shape.size(), 3u);
  EXPECT_NE(shape[0].Pattern(), nullptr) << "the brush draws with a pattern";
  EXPECT_EQ(shape[1].Pattern(), nullptr);
  EXPECT_TRUE(shape[2]._animated && shape[2]._randomRotate) << "the growing stamp";
  EXPECT_EQ(shape[2].Color(), shape[2].colorCollection->Colors()[2]);

  const auto& math = load("tools/math").GetComponent<MathToolList>()->tools;
  ASSERT_EQ(math.size(), 3u);
  EXPECT_NE(math[0]._paperTexture.get(), nullptr);
  EXPECT_TRUE(math[2]._erase);
  EXPECT_EQ(math[2].Color(), math[2]._defaultColor) << "no palette";
  EXPECT_FALSE(logs().Contains(engine::LogLevel::Error, ""));
}

}  // namespace
}  // namespace TuffinWickley::Minigames
