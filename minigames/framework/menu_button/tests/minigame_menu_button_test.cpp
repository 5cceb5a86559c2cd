// The minigame menu button in a project context shaped like the game's: which menu each of its
// operations leaves for, by the launched block's information, and the exit raised before.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/asset_reference.h"
#include "engine/core/event/delegate.h"
#include "engine/di/container.h"
#include "engine/di/scopes.h"
#include "engine/scene/scene_manager.h"
#include "minigames/framework/menu_button/menu_button_types.h"
#include "minigames/framework/menu_button/minigame_menu_button.h"
#include "minigames/testing/minigames_test_engine.h"
#include "shell/minigames/minigames_controller.h"
#include "shell/scenes/loading_controller.h"
#include "shell/testing/game_animations.h"
#include "shell/testing/project_content.h"

namespace TuffinWickley::Minigames::Components {
namespace {

// Wraps ready-made JSON as a typed asset: type "A" with fields {"x": 1} gives {"type": "A",
// "fields": {"x": 1}}. Nothing is escaped, so the fields have to be valid JSON already.
std::string Typed(std::string_view type, std::string_view fields) {
  return std::string(R"({"type": ")").append(type).append(R"(", "fields": )").append(fields) + "}";
}

// Builds a small project in a temporary content folder: an empty boot scene, a play scene with the
// button, two menu scenes and blocks that differ only in their info.
class MinigameMenuButtonTest
    : public testing::MinigamesTestEngine<RegisterFrameworkMenuButtonTypes> {
 protected:
  void SetUp() override {
    MinigamesTestEngine::SetUp();
    project.loadingScreens = R"({"name": "Screen", "components": [
        {"type": "Engine.Animator", "fields": {"controller": {"$asset": "ui/loading/ScreenController"}}},
        {"type": "TuffinWickley.UI.Loading.LoadingScreen"}],
        "children": [{"name": "Curtain", "active": false}]})";
    // Makes scenes/Main the main menu, which is why the cases expect "Main" wherever the button
    // falls back to it.
    project.scenesConfigFields = R"({"_menuSceneReference": {"$asset": "scenes/Main"}})";
    Shell::testing::CopyGameController(content, TUFFIN_GAME_CONTENT, "ui/loading/ScreenController");
    // Boot is the only build scene and holds no objects, so the project starts without a button or
    // a minigame.
    content.File("project.json", R"({"buildScenes": ["scenes/Boot.scene.json"]})");
    content.File("scenes/Boot.scene.json", R"({"objects": []})");
    content.File("scenes/Empty.scene.json", R"({"objects": []})");
    // The two possible destinations can be empty, since the test compares only the active scene's
    // name.
    for (const char* scene : {"Main", "Section"}) {
      content.Entry(std::string("scenes/") + scene, std::string("scenes/") + scene + ".scene.json",
                    "Scene", R"({"objects": []})");
    }
    // The object is named "Back" because Leave finds the button by that name.
    content.Entry("scenes/Play", "scenes/Play.scene.json", "Scene",
                  R"({"objects": [{"name": "Back", "components": [)"
                  R"({"type": "TuffinWickley.Minigames.Components.MinigameMenuButton"}]}]})");
    // Launching goes through a chain of assets: the block lists the minigame, the minigame names
    // this info, and the info names the play scene.
    content.Entry("info/Play", "info/Play.asset.json", "Config",
                  Typed("TuffinWickley.Configs.Minigames.MinigameInfoConfig",
                        R"({"sceneReference": {"$asset": "scenes/Play"}})"));
    content.Entry("minigames/Play", "minigames/Play.asset.json", "Config",
                  Typed("TuffinWickley.Configs.Minigames.MinigameConfig",
                        R"({"minigameInfoConfig": {"$asset": "info/Play"}})"));
    // Blocks by where they return: the main menu or not, with or without a menu of their own.
    Block("ToMainWithMenu", R"({"returnToMainMenu": true,
                               "menuSceneReference": {"$asset": "scenes/Section"}})");
    Block("ToOwnMenu", R"({"returnToMainMenu": false,
                          "menuSceneReference": {"$asset": "scenes/Section"}})");
    // Has no menu scene, so the key check in LoadMenu fails and both operations end at the main
    // menu.
    Block("ToMainWithoutMenu", R"({"returnToMainMenu": true})");
  }
  // Writes two assets per block. Block("ToOwnMenu", ...) adds blocks/ToOwnMenuInfo with the given
  // fields and blocks/ToOwnMenu, which refers to it and lists the Play minigame.
  void Block(const std::string& name, const std::string& info) {
    content.Entry("blocks/" + name + "Info", "blocks/" + name + "Info.asset.json", "Config",
                  Typed("TuffinWickley.Configs.Minigames.MinigamesBlockInfoConfig", info));
    content.Entry("blocks/" + name, "blocks/" + name + ".asset.json", "Config",
                  Typed("TuffinWickley.Configs.Minigames.MinigamesBlockConfig",
                        R"({"infoConfig": {"$asset": "blocks/)" + name +
                            R"(Info"}, "minigames": [{"$asset": "minigames/Play"}]})"));
  }

  void Start() {
    // Comes after SetUp has filled in the project's fields, since what is written here is what the
    // engine then opens.
    project.WriteTo(content);
    ASSERT_TRUE(content.Open());
    engine::SceneManager::StartFirstScene();
    Step(2);
    engine::Container& container = engine::Injection::ProjectContainer();
    // The container resolves by base type, while the test holds the concrete controllers to ask
    // about their progress. A reference cast throws if another implementation is bound.
    minigames = &dynamic_cast<Controllers::MinigamesController&>(
        container.Resolve<Controllers::MinigamesControllerBase>());
    loading = &dynamic_cast<Controllers::LoadingController&>(
        container.Resolve<Controllers::LoadingControllerBase>());
  }
  // Waits for both the launch and the scene load to be over, for at most 900 steps; false means
  // they didn't finish in time.
  bool Settle() {
    return StepUntil([this] { return !minigames->IsLaunching() && !loading->IsLoading(); }, 900);
  }
  // Leaves the play scene through one of the button's operations; the scene it left for.
  std::string Leave(void (MinigameMenuButton::*operation)()) {
    // Valid only until the scene changes, as the button belongs to the play scene that is being
    // left.
    auto& button = *FindObject("Back")->GetComponent<MinigameMenuButton>();
    std::vector<std::string> noted;
    // Notes whether a load was already running when the event came. A button that asked for the
    // scene first would leave "exit after the request" and fail the comparison below.
    button.OnExitMainMenu += engine::Lambda(
        [&] { noted.push_back(loading->IsLoading() ? "exit after the request" : "exit"); });
    (button.*operation)();
    EXPECT_EQ(noted, (std::vector<std::string>{"exit"})) << "raised first, once";
    // Checked before any step, so the request has to be made within the call itself.
    EXPECT_TRUE(loading->IsLoading());
    EXPECT_TRUE(Settle());
    return engine::SceneManager::GetActiveScene().name();
  }

  Shell::testing::ProjectContent project;
  engine::testing::ContentFolder content;
  Controllers::MinigamesController* minigames = nullptr;
  Controllers::LoadingController* loading = nullptr;
};

TEST_F(MinigameMenuButtonTest, EachOperationLeavesForTheMenuTheBlockNames) {
  struct Case {
    const char* block;  // null: the scene loaded without a launched block
    const char* menuOrNext;
    const char* menu;
  };
  // The first block tells the operations apart: its flag sends LoadMenuOrNext to Main, while its
  // menu scene sends LoadMenu to Section. The last case loads the play scene with no block at all.
  const Case cases[] = {
      {"ToMainWithMenu", "Main", "Section"},
      {"ToOwnMenu", "Section", "Section"},
      {"ToMainWithoutMenu", "Main", "Main"},
      {nullptr, "Main", "Main"},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.block != nullptr ? c.block : "no block");
    // Brings the play scene up again. It is needed before each operation, because Leave ends in a
    // menu scene where there is no button.
    const auto play = [&] {
      if (c.block != nullptr) {
        // The block's only minigame is Play, so launching the block leads to the same scene as the
        // direct load below.
        minigames->LaunchMinigame(engine::AssetReference(std::string("blocks/") + c.block));
      } else {
        (void)minigames->GetLastMinigamesBlockAssetReferenceAndClear();
        // All cases share one running project, so the block launched by the case before is cleared
        // first; loading the scene directly then leaves the button without block info.
        loading->LoadScene(engine::AssetReference("scenes/Play"));
      }
      ASSERT_TRUE(Settle());
      ASSERT_EQ(engine::SceneManager::GetActiveScene().name(), "Play");
    };
    play();
    EXPECT_EQ(Leave(&MinigameMenuButton::LoadMenuOrNext), c.menuOrNext);
    play();
    EXPECT_EQ(Leave(&MinigameMenuButton::LoadMenu), c.menu);
  }
  EXPECT_FALSE(logs().Contains(engine::LogLevel::Error, ""));
}

}  // namespace
}  // namespace TuffinWickley::Minigames::Components
