// The minigames controller in a project context shaped like the game's: a block launched, its
// minigames played one after another behind their screens, completions counted, the block
// finished with its reward, relaunches, the safe ways out, and the custom data store.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "custom_records.h"
#include "engine/assets/asset_reference.h"
#include "engine/assets/assets.h"
#include "engine/core/event/delegate.h"
#include "engine/core/scene.h"
#include "engine/di/container.h"
#include "engine/di/scopes.h"
#include "engine/reflect/program_types.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/scene_manager.h"
#include "engine/testing/sample_types.h"
#include "framework/services/storage/crypt_helper.h"
#include "framework/services/storage/zarn_storage.h"
#include "framework/testing/analytics_sdk_controls.h"
#include "shell/loading/loading_screen.h"
#include "shell/minigames/minigame_launcher.h"
#include "shell/minigames/minigames_controller.h"
#include "shell/records/progress_data.h"
#include "shell/saves/saves_controller_base.h"
#include "shell/scenes/loading_controller.h"
#include "shell/testing/game_animations.h"
#include "shell/testing/journal_storage.h"
#include "shell/testing/project_content.h"
#include "shell/testing/shell_test_engine.h"

namespace TuffinWickley::Controllers {
namespace {

using Configs::Saves::Progress::MinigameCustomData;
using Configs::Saves::Progress::ProgressData;
using Journal = std::vector<std::string>;

// Screens and scene loads write to this one journal, so their order relative to each other can be
// tested.
void Note(const std::string& step) { engine::testing::SampleJournal().push_back(step); }

// A loading screen that notes each show, so a test sees which screen covered which load.
class NotingScreen final : public UI::Loading::LoadingScreen {
  ENGINE_COMPONENT(NotingScreen, "Test.NotingScreen");

 public:
  static void Describe(engine::TypeBuilder<NotingScreen>& b) {
    // Naming the base brings in the loading screen's own fields, which is how content can set
    // "type" on this component.
    b.name(std::string(kEngineTypeName)).base<LoadingScreen>();
  }
  NotingScreen() = default;
  NotingScreen(const NotingScreen& other) : LoadingScreen(other) {}

  Zarn::Core::Asyncs::Promise<> Show() override {
    // Noted before the base shows the screen, so "screen Progress" comes ahead of the "loaded
    // Trace" it covers.
    Note("screen " + name());
    return LoadingScreen::Show();
  }
};

using custom_data_fuzz::BoardSize;  // a puzzle's board size, as the minigames store it

// AssetRef("scenes/Menu") gives {"$asset": "scenes/Menu"}, the form in which the test content
// points at another asset.
std::string AssetRef(std::string_view address) {
  return std::string(R"({"$asset": ")").append(address) + "\"}";
}
// The fields must already be JSON: Typed("T", "{}") gives {"type": "T", "fields": {}}.
std::string Typed(std::string_view type, std::string_view fields) {
  return std::string(R"({"type": ")").append(type).append(R"(", "fields": )").append(fields) + "}";
}
// The number is the screen's type, which must equal the one a controller or block asks for:
// Screen("Letters", 3) serves the block information whose loadingScreenType is 3.
std::string Screen(const std::string& name, int type) {
  return R"({"name": ")" + name + R"(", "components": [
      {"type": "Engine.Animator", "fields": {"controller": {"$asset": "ui/loading/ScreenController"}}},
      {"type": "Test.NotingScreen", "fields": {"type": )" +
         std::to_string(type) + R"(}}], "children": [{"name": "Curtain", "active": false}]})";
}

// Builds a small project in a content folder, lets a test adjust it, then runs it. SetUp only
// describes the content; Start writes and opens it, so a test must add entries or change fields
// before calling Start.
class MinigamesControllerTest : public Shell::testing::ShellTestEngine {
 protected:
  void SetUp() override {
    ShellTestEngine::SetUp();
    engine::TypeRegistry& types = engine::ProgramTypes::Registry();
    // Registered before the content is opened, as the screens' JSON names this type.
    types.Register<NotingScreen>();
    // The controller's own screen is the progress one (1); the blocks' later minigames load
    // behind the letters screen (3).
    project.minigamesControllerFields = R"({"_minigamesLoadingScreen": 1})";
    project.loadingScreens =
        Screen("Default", 0) + ", " + Screen("Progress", 1) + ", " + Screen("Letters", 3);
    // The scene that RestartLastMinigamesBlock falls back to when no block is held.
    project.scenesConfigFields = R"({"_menuSceneReference": {"$asset": "scenes/Menu"}})";
    // One collection with one collectible, Bear, so the reward of a rewarding block is known
    // beforehand.
    project.collectionsControllerFields =
        R"({"_collectiblesReceivingRules": [100], "_emptyCollectibleConfig": {"$asset": "collectibles/empty"}, "_collectiblesCollections": [)" +
        AssetRef("collections/eurasia") + "]}";
    // Every screen built by Screen() has an animator that refers to this controller asset.
    Shell::testing::CopyGameController(content, TUFFIN_GAME_CONTENT, "ui/loading/ScreenController");
    // Only the boot scene is a build scene; the others are content entries that the loading
    // controller reaches by address.
    content.File("project.json", R"({"buildScenes": ["scenes/Boot.scene.json"]})");
    content.File("scenes/Boot.scene.json", R"({"objects": []})");
    content.File("scenes/Empty.scene.json", R"({"objects": []})");
    for (const char* scene : {"Menu", "Trace", "Catch", "Letters"}) {
      content.Entry(std::string("scenes/") + scene, std::string("scenes/") + scene + ".scene.json",
                    "Scene",
                    R"({"objects": [{"name": "Controller", "components": [)"
                    R"({"type": "TuffinWickley.Controllers.SceneControllerBase"}]}]})");
    }
    content.Entry("collectibles/Bear", "collectibles/Bear.asset.json", "Config",
                  Typed("TuffinWickley.Configs.Collectibles.CollectibleConfig",
                        R"({"type": 2, "continentType": 2})"));
    content.Entry("collections/eurasia", "collections/Eurasia.asset.json", "Config",
                  Typed("TuffinWickley.Configs.Collectibles.CollectiblesCollectionConfig",
                        R"({"_collectibleConfigs": [)" + AssetRef("collectibles/Bear") + "]}"));
    Minigame("Trace", "scenes/Trace");
    Minigame("Catch", "scenes/Catch");
    BlockInfo("LettersInfo", R"({"returnToMainMenu": false, "loadingScreenType": 3,
                                 "menuSceneReference": {"$asset": "scenes/Letters"}})");
    // Three shapes of block: Letters has two minigames and a reward, Single has one and no reward,
    // and Empty has nothing to launch. All three share LettersInfo, and so its screen 3.
    Block("Letters", true, {"Trace", "Catch"});
    Block("Single", false, {"Catch"});
    Block("Empty", true, {});
  }

  // Writes two assets, because the scene is found through the minigame's information:
  // minigames/Trace refers to info/Trace, which refers to scenes/Trace.
  void Minigame(const std::string& name, const std::string& scene) {
    content.Entry("info/" + name, "info/" + name + "Info.asset.json", "Config",
                  Typed("TuffinWickley.Configs.Minigames.MinigameInfoConfig",
                        R"({"sceneReference": )" + AssetRef(scene) + "}"));
    content.Entry("minigames/" + name, "minigames/" + name + ".asset.json", "Config",
                  Typed("TuffinWickley.Configs.Minigames.MinigameConfig",
                        R"({"minigameInfoConfig": )" + AssetRef("info/" + name) + "}"));
  }
  void BlockInfo(const std::string& name, const std::string& fields) {
    content.Entry("blocks/" + name, "blocks/" + name + ".asset.json", "Config",
                  Typed("TuffinWickley.Configs.Minigames.MinigamesBlockInfoConfig", fields));
  }
  void Block(const std::string& name, bool rewarding, const std::vector<std::string>& minigames) {
    std::string listed;
    for (const std::string& minigame : minigames) {
      // The separator goes before each item but the first, so {"Trace", "Catch"} becomes two
      // references with one comma between them and an empty list stays an empty JSON array.
      listed += (listed.empty() ? "" : ", ") + AssetRef("minigames/" + minigame);
    }
    content.Entry(
        "blocks/" + name, "blocks/" + name + ".asset.json", "Config",
        Typed("TuffinWickley.Configs.Minigames.MinigamesBlockConfig",
              std::string(R"({"giveRewardAfterCompletion": )") + (rewarding ? "true" : "false") +
                  R"(, "infoConfig": )" + AssetRef("blocks/LettersInfo") + R"(, "minigames": [)" +
                  listed + "]}"));
  }

  // Opens the content and starts the run in the boot scene, noting every scene loaded.
  void Start() {
    // The project is written before the folder is opened, which is why changes to `project` made
    // after Start have no effect on the run.
    project.WriteTo(content);
    ASSERT_TRUE(content.Open());
    // From here on, storage writes are noted in storeJournal, where tests count the saves.
    Zarn::Storage::ZarnStorage::OverrideStorage(journaled);
    // Subscribed before the first scene starts, so no load is missed.
    engine::SceneManager::sceneLoaded() += engine::Lambda(
        [](engine::Scene& scene, engine::LoadSceneMode) { Note("loaded " + scene.name()); });
    engine::SceneManager::StartFirstScene();
    Step(2);
    engine::Container& container = engine::Injection::ProjectContainer();
    // The container knows the controllers by their base types. The reference cast throws when
    // another class is bound, so a wrong setup ends the test at once.
    controller = &dynamic_cast<MinigamesController&>(container.Resolve<MinigamesControllerBase>());
    loading = &dynamic_cast<LoadingController&>(container.Resolve<LoadingControllerBase>());
    saves = &container.Resolve<SavesControllerBase>();
    // Drops what the start itself noted, so the journals hold only the test's own steps.
    engine::testing::SampleJournal().clear();
    storeJournal.clear();
  }

  // Steps until the launch and the scene load it asked for have ended.
  bool Settle() {
    // Both conditions are needed: the launch routine ends as soon as it has asked for the scene,
    // while the scene load still runs. After 900 steps it gives up and returns false.
    return StepUntil([this] { return !controller->IsLaunching() && !loading->IsLoading(); }, 900);
  }
  void Launch(const std::string& block) {
    controller->LaunchMinigame(engine::AssetReference("blocks/" + block));
  }
  // The events the analytics SDK got, each with its "Id" when it has one.
  static Journal Events() {
    Journal events;
    for (const auto& event : Zarn::testing::AppAnalyticsSdkControls::events()) {
      std::string text = event.name;
      for (const auto& parameter : event.parameters) {
        // std::get throws if an "Id" parameter holds something other than a string.
        if (parameter.name == "Id") text += " " + std::get<std::string>(parameter.value);
      }
      events.push_back(text);
    }
    return events;
  }
  // The steps noted, screens shown and scenes loaded, without the empty scene's.
  static Journal Steps() {
    // Works on a copy, so the journal itself keeps the empty scene's entries.
    Journal steps = engine::testing::SampleJournal();
    std::erase(steps, "loaded Empty");
    return steps;
  }
  // Zero means that the minigame has no entry, since an entry is created with its first
  // completion.
  std::int32_t Completions(const std::string& id) {
    for (const auto& data : saves->GetProgressData().minigamesData) {
      if (data.id == id) return data.completionCount;
    }
    return 0;
  }
  std::string StoredProgress() {
    // The record is stored encrypted; decrypting it lets a test look at the JSON as it was
    // written.
    return Zarn::Storage::CryptHelper::Decrypt(
        Zarn::Storage::ZarnStorage::defaultStorage().Read("ProgressData"));
  }

  Shell::testing::ProjectContent project;
  engine::testing::ContentFolder content;
  std::vector<std::string> storeJournal;
  // Takes a reference to storeJournal, which is declared above it so that it is built first and
  // destroyed last.
  Shell::testing::JournalStorageFactory journaled{storeJournal};
  MinigamesController* controller = nullptr;
  LoadingController* loading = nullptr;
  SavesControllerBase* saves = nullptr;
};

TEST_F(MinigamesControllerTest, ARewardingBlockPlaysItsMinigamesInOrderBehindTheirScreens) {
  Start();
  Launch("Letters");
  EXPECT_FALSE(controller->IsFinished());
  // The launch has only begun its wait: a block is not handed out before its load is done.
  EXPECT_EQ(controller->GetLaunchedMinigamesBlock(), nullptr) << "still loading";
  ASSERT_TRUE(Settle());
  ASSERT_NE(controller->GetLaunchedMinigame(), nullptr);
  EXPECT_EQ(controller->GetLaunchedMinigame()->name(), "Trace");

  // Trace is not the last of the two, so this finish launches Catch and leaves IsFinished false;
  // the second finish ends the block.
  controller->FinishMinigame();
  EXPECT_FALSE(controller->IsFinished());
  ASSERT_TRUE(Settle());
  EXPECT_EQ(controller->GetLaunchedMinigame()->name(), "Catch");
  controller->FinishMinigame();
  EXPECT_TRUE(controller->IsFinished());
  Step(2);

  EXPECT_EQ(Steps(), (Journal{"screen Progress", "loaded Trace", "screen Letters", "loaded Catch"}))
      << "the first minigame behind the controller's screen, the next behind the block's";
  // The collectible comes between the last minigame's finish and the block's finish because the
  // reward is granted before the block is reported.
  EXPECT_EQ(Events(),
            (Journal{"MinigamesBlockStarted Letters", "MinigameStarted Trace",
                     "MinigameFinished Trace", "MinigameStarted Catch", "MinigameFinished Catch",
                     "CollectibleReceived Bear", "MinigamesBlockFinished Letters"}));
  EXPECT_EQ(saves->GetProgressData().collectiblesData.size(), 1u);
  EXPECT_EQ(Completions("Trace"), 1);
  EXPECT_TRUE(storeJournal.empty()) << "finishing saves nothing; the minigame manager saves";
  EXPECT_FALSE(logs().Contains(engine::LogLevel::Error, ""));
}

TEST_F(MinigamesControllerTest, ABlockWithoutRewardFinishesGrantingNothingAndCountsEachFinish) {
  Start();
  // The second visit begins with IsFinished true from the first, so it also shows that a launch
  // sets it back to false.
  for (int visit = 1; visit <= 2; ++visit) {
    Launch("Single");
    EXPECT_FALSE(controller->IsFinished());
    ASSERT_TRUE(Settle());
    controller->FinishMinigame();
    EXPECT_TRUE(controller->IsFinished());
    // The first finish creates the entry with a count of 1; the second finds it and raises it to
    // 2.
    EXPECT_EQ(Completions("Catch"), visit);
  }
  Step(2);
  EXPECT_EQ(saves->GetProgressData().minigamesData.size(), 1u) << "one entry per minigame";
  EXPECT_TRUE(saves->GetProgressData().collectiblesData.empty());
  const Journal events = Events();
  EXPECT_EQ(std::count(events.begin(), events.end(), "MinigamesBlockStarted Single"), 2)
      << "a relaunch reports the block again";
  EXPECT_EQ(std::count(events.begin(), events.end(), "MinigamesBlockFinished Single"), 2);
  EXPECT_EQ(std::count(events.begin(), events.end(), "CollectibleReceived Bear"), 0);
}

// As the minigame manager does when its scene is started directly: the block from its given
// minigame, here the last, so finishing it finishes the block.
TEST_F(MinigamesControllerTest, ALaunchAtAGivenMinigameStartsTheBlockThere) {
  Start();
  engine::AssetReference catchReference("minigames/Catch");
  // The test holds its own load of the minigame, because the launch takes a pointer to the loaded
  // config and not an address.
  auto catchLoad = catchReference.LoadAssetAsync<Configs::Minigames::MinigameConfig>();
  ASSERT_TRUE(StepUntil([&] { return catchLoad.IsDone(); }, 10));
  controller->LaunchMinigame(engine::AssetReference("blocks/Letters"),
                             catchReference.AssetAs<Configs::Minigames::MinigameConfig>().get());
  ASSERT_TRUE(Settle());
  ASSERT_NE(controller->GetLaunchedMinigame(), nullptr);
  EXPECT_EQ(controller->GetLaunchedMinigame()->name(), "Catch");
  controller->FinishMinigame();
  EXPECT_TRUE(controller->IsFinished());
  Step(2);
  // Although Catch is second in the block, it loads behind the controller's screen: the screen
  // depends on being the launch's first minigame, not on the place in the list.
  EXPECT_EQ(Steps(), (Journal{"screen Progress", "loaded Catch"}));
  EXPECT_EQ(Events(), (Journal{"MinigamesBlockStarted Letters", "MinigameStarted Catch",
                               "MinigameFinished Catch", "CollectibleReceived Bear",
                               "MinigamesBlockFinished Letters"}));
  // Gives back the test's own load; the controller's load of the block is separate.
  catchReference.ReleaseAsset();
}

TEST_F(MinigamesControllerTest, ARelaunchReleasesTheBlockAndLoadsItAgainFromItsFirstMinigame) {
  Start();
  Launch("Letters");
  ASSERT_TRUE(Settle());
  // Moves on to Catch, so that finding Trace after the restart proves the block began anew and did
  // not resume.
  controller->FinishMinigame();
  ASSERT_TRUE(Settle());
  ASSERT_EQ(controller->GetLaunchedMinigame()->name(), "Catch");

  ASSERT_EQ(engine::Assets::LoadCount("blocks/Letters"), 1);
  controller->RestartLastMinigamesBlock();
  // The release happens within the restart call, before any frame has passed.
  EXPECT_EQ(controller->GetLaunchedMinigamesBlock(), nullptr) << "released, loading again";
  ASSERT_TRUE(Settle());
  EXPECT_EQ(controller->GetLaunchedMinigame()->name(), "Trace");
  // The count goes from 1 to 0 with the release and back to 1 with the new load; without the
  // release it would be 2.
  EXPECT_EQ(engine::Assets::LoadCount("blocks/Letters"), 1) << "the earlier load given back";
  // The caller now owns the load: the controller forgets the block, while the returned reference
  // still reaches the asset.
  const engine::AssetReference held = controller->GetLastMinigamesBlockAssetReferenceAndClear();
  EXPECT_EQ(held.address(), "blocks/Letters");
  EXPECT_EQ(controller->GetLaunchedMinigamesBlock(), nullptr) << "forgotten";
  EXPECT_TRUE(held.IsValid()) << "not released: the caller has the load now";
  EXPECT_EQ(held.AssetAs<Configs::Minigames::MinigamesBlockConfig>()->name(), "Letters");
}

TEST_F(MinigamesControllerTest, WithoutABlockTheOperationsLogAndTheRestartLoadsTheMainMenu) {
  Start();
  // Nothing has been launched since the start, so there is no block to ask for a current minigame.
  controller->FinishMinigame();
  EXPECT_TRUE(logs().Contains(engine::LogLevel::Error, "no launched minigame to finish"));
  EXPECT_EQ(controller->GetLaunchedMinigame(), nullptr);

  controller->RestartLastMinigamesBlock();
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(logs().Contains(engine::LogLevel::Error, "no block to restart; the main menu loads"));
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Menu");

  // This block loads well but has no first minigame, while 'Missing' below fails in the load
  // itself; each logs its own error and no scene is asked for.
  Launch("Empty");
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(logs().Contains(engine::LogLevel::Error, "'Empty' has no minigame"));
  Launch("Missing");
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(logs().Contains(engine::LogLevel::Error, "'blocks/Missing' could not be loaded"));
  // The failed launch had already released Empty, so no earlier block answers in its place.
  EXPECT_EQ(controller->GetLaunchedMinigame(), nullptr);
}

TEST_F(MinigamesControllerTest, ALaunchWhileABlockLoadsTakesItsPlaceAndTheFirstIsNeverRead) {
  Start();
  Launch("Letters");
  // No step is taken between the two calls, so the first routine is still in its wait when the
  // second launch stops it.
  Launch("Single");
  ASSERT_TRUE(Settle());
  EXPECT_EQ(controller->GetLaunchedMinigamesBlock()->name(), "Single");
  // The second launch releases the reference that the first one had begun to load, which brings
  // the count back to 0.
  EXPECT_EQ(engine::Assets::LoadCount("blocks/Letters"), 0) << "the block left loading is released";
  EXPECT_EQ(engine::Assets::LoadCount("blocks/Single"), 1);
  Step(2);
  // No event names Letters: a block is reported only after its wait, and that routine never got
  // past it.
  EXPECT_EQ(Events(), (Journal{"MinigamesBlockStarted Single", "MinigameStarted Catch"}));
  EXPECT_EQ(Steps(), (Journal{"screen Progress", "loaded Catch"}));
}

TEST_F(MinigamesControllerTest, TheLauncherStartsItsBlockOrItsSectionScene) {
  // Each launcher object carries its button beside it, since Awake looks for one on its own
  // object.
  const auto launcher = [](const std::string& name, const std::string& fields) {
    return R"({"name": ")" + name + R"(", "components": [{"type": "Engine.UI.Button"}, )" +
           Typed("TuffinWickley.Controllers.MinigameLauncher", fields) + "]}";
  };
  // Added before Start, which opens the content.
  content.Entry("scenes/Launchers", "scenes/Launchers.scene.json", "Scene",
                R"({"objects": [)" +
                    launcher("Block", R"({"configReference": {"$asset": "blocks/Single"}})") +
                    ", " +
                    launcher("Random", R"({"launchRandomMinigame": true, "configReferences": [)" +
                                           AssetRef("blocks/Letters") + "]}") +
                    ", " + launcher("Section", R"({"launchGameSection": true,
                                            "sectionSceneReference": {"$asset": "scenes/Menu"}})") +
                    "]}");
  Start();
  // The assertion inside the lambda leaves only the lambda; the checks after each click still run
  // when the click did not settle.
  const auto click = [this](const char* name) {
    FindObject(name)->GetComponent<engine::Button>()->Click();
    ASSERT_TRUE(Settle());
  };
  // Loaded again before each click, because the scene that a click starts takes the place of the
  // launchers.
  loading->LoadScene(engine::AssetReference("scenes/Launchers"));
  ASSERT_TRUE(Settle());
  click("Block");
  EXPECT_EQ(controller->GetLaunchedMinigamesBlock()->name(), "Single");
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Catch");

  loading->LoadScene(engine::AssetReference("scenes/Launchers"));
  ASSERT_TRUE(Settle());
  // With one block listed, the random choice can only give that one, so the result is fixed.
  click("Random");
  EXPECT_EQ(controller->GetLaunchedMinigamesBlock()->name(), "Letters") << "the only one listed";

  loading->LoadScene(engine::AssetReference("scenes/Launchers"));
  ASSERT_TRUE(Settle());
  // Forgets the screens and scenes of the earlier clicks, so only the section's load is compared.
  engine::testing::SampleJournal().clear();
  click("Section");
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Menu");
  EXPECT_EQ(Steps(), (Journal{"screen Default", "loaded Menu"})) << "behind the default screen";
  // The controller still holds the block of the click before, which shows that the section path
  // never reached it.
  EXPECT_EQ(controller->GetLaunchedMinigamesBlock()->name(), "Letters") << "no block launched";
}

TEST_F(MinigamesControllerTest, CustomDataIsOneEntryPerKeyReplacedInPlaceAndSavedEscaped) {
  Start();
  // Three calls, three saves, two entries: this one appends at index 0, the first PuzzleSettings
  // call appends at index 1, and the last overwrites index 1.
  controller->SaveCustomData(MinigameCustomData("CosmosFlyData", R"({"progress":2})"));
  controller->SetCustomDataJson("PuzzleSettings", BoardSize{4, 2});
  controller->SetCustomDataJson("PuzzleSettings", BoardSize{5, 3});
  EXPECT_EQ(Shell::testing::JournalStorage::Of(storeJournal, "write"),
            (Journal{"ProgressData", "ProgressData", "ProgressData"}))
      << "each change saves the progress record";

  const auto& entries = saves->GetProgressData().customMinigamesData;
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].id, "PuzzleSettings");
  // The second value is present and the first one, 4 by 2, is gone, so the text was replaced
  // rather than merged.
  EXPECT_EQ(entries[1].parameters, R"({"width":5,"height":3})");
  // The custom text is stored as a string, not as a nested object, so its quotes appear escaped in
  // the record.
  EXPECT_NE(
      StoredProgress().find(R"({"id":"PuzzleSettings","parameters":"{\"width\":5,\"height\":3}"})"),
      std::string::npos)
      << "the text is a JSON string inside the record: " << StoredProgress();

  const std::optional<BoardSize> read = controller->GetCustomDataJson<BoardSize>("PuzzleSettings");
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->width, 5);
  EXPECT_EQ(read->height, 3);
  // Compares addresses: GetCustomData gives the live entry and not a copy.
  EXPECT_EQ(controller->GetCustomData("PuzzleSettings"), &entries[1]);
  EXPECT_EQ(controller->GetCustomData("puzzlesettings"), nullptr) << "keys are case-sensitive";
}

TEST_F(MinigamesControllerTest, CustomDataReadsMissingFieldsAsDefaultsAndRefusesWhatItCannotRead) {
  // A small limit keeps the too-long text short. It must be set before Start writes the project.
  project.minigamesControllerFields = R"({"_customDataLengthLimit": 64})";
  Start();
  struct Case {
    const char* text;
    std::optional<BoardSize> expected;  // none: a warning and no record
    const char* warning;
  };
  // The cases cover a missing field, an unknown field that is skipped, text that breaks off, and
  // JSON that is not an object. The last is well formed but too long: 18 bytes up to the pad's
  // text, 64 digits and 2 closing bytes make 84, over the limit of 64.
  const Case cases[] = {
      {R"({"width":6})", BoardSize{6, 0}, nullptr},
      {"", BoardSize{0, 0}, nullptr},
      {R"({"width":6,"extra":{"a":[1,2]}})", BoardSize{6, 0}, nullptr},
      {R"({"width":)", std::nullopt, "GetCustomDataJson failed \"JSON parse error"},
      {"[1, 2]", std::nullopt, "GetCustomDataJson failed \"JSON text is not an object\""},
      {R"({"width":1,"pad":")"
       "0123456789012345678901234567890123456789012345678901234567890123\"}",
       std::nullopt,
       "GetCustomDataJson failed \"the text of 'PuzzleSettings' is 84 bytes, over "
       "the limit of 64\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Cleared for each case, so a warning from the case before cannot satisfy or spoil this one.
    logs().Clear();
    // Stores the text as it is, without the length test, so the refusal seen below comes from the
    // read.
    controller->SaveCustomData(MinigameCustomData("PuzzleSettings", c.text));
    const std::optional<BoardSize> read =
        controller->GetCustomDataJson<BoardSize>("PuzzleSettings");
    // Stops here when the two differ, so `expected` is only read below when it has a value.
    ASSERT_EQ(read.has_value(), c.expected.has_value());
    if (read) {
      EXPECT_EQ(read->width, c.expected->width);
      EXPECT_EQ(read->height, c.expected->height);
    }
    if (c.warning != nullptr) {
      EXPECT_TRUE(logs().Contains(engine::LogLevel::Warning, c.warning));
    } else {
      EXPECT_FALSE(logs().Contains(engine::LogLevel::Warning, ""));
    }
  }
  logs().Clear();
  // This key was never stored, so the read ends before any text is looked at.
  EXPECT_FALSE(controller->GetCustomDataJson<BoardSize>("PuzzleTurnSettings").has_value());
  EXPECT_FALSE(logs().Contains(engine::LogLevel::Warning, "")) << "an unknown key is no failure";

  // Writing is held to the same limit: the text is refused, the entry and the record kept.
  controller->SetCustomDataJson("CosmosFlyData", custom_data_fuzz::CosmosFlyData{1, 2, 3, 4});
  EXPECT_TRUE(logs().Contains(engine::LogLevel::Warning,
                              "SetCustomDataJson failed \"the text of 'CosmosFlyData' is 71 "
                              "bytes, over the limit of 64\""));
  // The length is tested before SaveCustomData is called, so no entry appears for the refused 71
  // bytes.
  EXPECT_EQ(controller->GetCustomData("CosmosFlyData"), nullptr);
}

// The fuzz target's seeds, read as it reads them: the first byte picks the key and its record.
TEST_F(MinigamesControllerTest, TheCustomDataFuzzSeedsReadAsTheirRecords) {
  // Keeps the default limit of 65536 bytes, unlike the test above.
  Start();
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(TUFFIN_CUSTOM_DATA_CORPUS)) {
    SCOPED_TRACE(entry.path().filename().string());
    // Binary mode keeps the bytes as they are, without line ending conversion.
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string input{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Guards the two uses below: input[0] picks the key, and substr(1) is the text, which may
    // itself be empty.
    ASSERT_FALSE(input.empty());
    const char* const keys[] = {"CosmosFlyData", "PuzzleSettings", "PuzzleTurnSettings",
                                "MathColoring"};
    // The cast comes first because a plain char may be negative, and its remainder would then
    // index before the array. A first byte of 65 gives 65 % 4 = 1, the key PuzzleSettings.
    const int pick = static_cast<unsigned char>(input[0]) % 4;
    controller->SaveCustomData(MinigameCustomData(keys[pick], input.substr(1)));
    bool read = false;
    // The record type must follow the order of `keys`; 1 and 2 share a branch because both keys
    // are read as a board size.
    switch (pick) {
      case 0:
        read =
            controller->GetCustomDataJson<custom_data_fuzz::CosmosFlyData>(keys[pick]).has_value();
        break;
      case 1:
      case 2:
        read = controller->GetCustomDataJson<custom_data_fuzz::BoardSize>(keys[pick]).has_value();
        break;
      default:
        read = controller->GetCustomDataJson<custom_data_fuzz::MathColoringSettings>(keys[pick])
                   .has_value();
        break;
    }
    EXPECT_TRUE(read);
    ++seeds;
  }
  // A floor on the count, so an empty or incomplete folder fails the test instead of passing with
  // few or no reads.
  EXPECT_GE(seeds, 7);
  EXPECT_FALSE(logs().Contains(engine::LogLevel::Warning, ""));
}

}  // namespace
}  // namespace TuffinWickley::Controllers
