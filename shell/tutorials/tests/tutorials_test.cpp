// Tutorials in a project context shaped like the game's: a minigame's tutorial run through its
// scene's tutorial controller, finished and saved at once, forgotten when left unfinished, a
// section scene's tutorial, and the help timer on scaled time.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/asset_reference.h"
#include "engine/core/time.h"
#include "engine/di/container.h"
#include "engine/di/scopes.h"
#include "engine/reflect/program_types.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/scene_manager.h"
#include "engine/testing/sample_types.h"
#include "framework/services/storage/zarn_storage.h"
#include "shell/minigames/minigames_controller.h"
#include "shell/records/main_data.h"
#include "shell/saves/saves_controller_base.h"
#include "shell/scenes/loading_controller.h"
#include "shell/testing/game_animations.h"
#include "shell/testing/journal_storage.h"
#include "shell/testing/project_content.h"
#include "shell/testing/shell_test_engine.h"
#include "shell/tutorials/minigame_tutorial_controller.h"
#include "shell/tutorials/tutorial_base.h"
#include "shell/tutorials/tutorials_controller.h"

namespace TuffinWickley::Tutorials {
namespace {

using Journal = std::vector<std::string>;
using Minigames::MinigameTutorialController;

// Appends to the engine's sample journal, the one list that both noting types share; Play and the
// tests clear it before the part they compare.
void Note(const std::string& step) { engine::testing::SampleJournal().push_back(step); }

// A minigame's tutorial that notes what it is told.
class NotingTutorial final : public Minigames::MinigameTutorialBase {
  ENGINE_COMPONENT(NotingTutorial, "Test.NotingTutorial");

 public:
  static void Describe(engine::TypeBuilder<NotingTutorial>& b) {
    b.name(std::string(kEngineTypeName)).base<MinigameTutorialBase>();
  }
  NotingTutorial() = default;
  // Only the base has something to copy; this class adds no fields.
  NotingTutorial(const NotingTutorial& other) : MinigameTutorialBase(other) {}

  void Initialize() override { Note("Initialize"); }
  void StartTutorial() override { Note("StartTutorial"); }
  void UpdateTutorialState() override { Note("UpdateTutorialState"); }
  void CompleteTutorialStep(std::int32_t step) override { Note("Step " + std::to_string(step)); }
  // The frame number lets the timer test work out how many frames passed before the call.
  void ShowHelp() override { Note("ShowHelp at " + std::to_string(engine::Time::frameCount())); }
};

// A section scene's tutorial that notes its hooks.
class NotingSectionTutorial final : public TutorialBase {
  ENGINE_COMPONENT(NotingSectionTutorial, "Test.NotingSectionTutorial");

 public:
  static void Describe(engine::TypeBuilder<NotingSectionTutorial>& b) {
    b.name(std::string(kEngineTypeName)).base<TutorialBase>();
  }
  NotingSectionTutorial() = default;
  NotingSectionTutorial(const NotingSectionTutorial& other) : TutorialBase(other) {}

 protected:
  void OnStartTutorial() override { Note("OnStart"); }
  // The base has already counted stateIndex up when this runs, so the first update notes "OnUpdate
  // 1".
  void OnUpdateTutorialState() override { Note("OnUpdate " + std::to_string(stateIndex)); }
  void OnFinishTutorial() override { Note("OnFinish"); }
};

// AssetRef("scenes/Trace") gives {"$asset": "scenes/Trace"}. The address goes in unescaped.
std::string AssetRef(std::string_view address) {
  return std::string(R"({"$asset": ")").append(address) + "\"}";
}
// `fields` is inserted as raw JSON, so it has to be a whole object with its braces: Typed("T",
// "{}") gives {"type": "T", "fields": {}}.
std::string Typed(std::string_view type, std::string_view fields) {
  return std::string(R"({"type": ")").append(type).append(R"(", "fields": )").append(fields) + "}";
}

// Builds a small project whose two minigames have the same scene layout and differ in whether they
// have a tutorial config. A test calls Start first, since the controller pointers are null until
// then, and then Play to reach a minigame's scene or the loading controller to reach the section
// scene.
class TutorialsTest : public Shell::testing::ShellTestEngine {
 protected:
  void SetUp() override {
    ShellTestEngine::SetUp();
    engine::TypeRegistry& types = engine::ProgramTypes::Registry();
    // The scenes name both types, so they have to be registered before Start and Play load any
    // content.
    types.Register<NotingTutorial>();
    types.Register<NotingSectionTutorial>();
    // Only kept in `project` here; Start writes it into the content folder. Its animator refers to
    // the controller copied just below.
    project.loadingScreens = R"({"name": "Screen", "components": [
        {"type": "Engine.Animator", "fields": {"controller": {"$asset": "ui/loading/ScreenController"}}},
        {"type": "TuffinWickley.UI.Loading.LoadingScreen"}],
        "children": [{"name": "Curtain", "active": false}]})";
    Shell::testing::CopyGameController(content, TUFFIN_GAME_CONTENT, "ui/loading/ScreenController");
    content.File("project.json", R"({"buildScenes": ["scenes/Boot.scene.json"]})");
    content.File("scenes/Boot.scene.json", R"({"objects": []})");
    content.File("scenes/Empty.scene.json", R"({"objects": []})");
    // Both components sit on the object with id 1, and the controller's field finds the tutorial
    // through that id and the component's type name. Changing the id in one place only would break
    // the link.
    const std::string minigameScene =
        R"({"objects": [{"name": "Tutorial", "components": [{"type": "Test.NotingTutorial"},
            {"type": "TuffinWickley.Tutorials.Minigames.MinigameTutorialController",
             "fields": {"minigameTutorial": {"$id": 1, "component": "Test.NotingTutorial"}}}],
             "id": 1}]})";
    content.Entry("scenes/Trace", "scenes/Trace.scene.json", "Scene", minigameScene);
    content.Entry("scenes/Catch", "scenes/Catch.scene.json", "Scene", minigameScene);
    // This tutorial names its config itself, with no minigame involved, so a test can load the
    // scene directly through the loading controller.
    content.Entry("scenes/Section", "scenes/Section.scene.json", "Scene",
                  R"({"objects": [{"name": "SectionTutorial", "components": [)" +
                      Typed("Test.NotingSectionTutorial",
                            R"({"tutorialConfig": {"$asset": "tutorials/Section"}})") +
                      "]}]}");
    content.Entry("tutorials/Trace", "tutorials/Trace.asset.json", "Config",
                  Typed("TuffinWickley.Configs.Tutorials.TutorialConfig", R"({"_id": "trace"})"));
    content.Entry("tutorials/Section", "tutorials/Section.asset.json", "Config",
                  Typed("TuffinWickley.Configs.Tutorials.TutorialConfig", R"({"_id": "section"})"));
    // Trace has a tutorial, Catch none.
    Minigame("Trace", R"(, "tutorialConfig": {"$asset": "tutorials/Trace"})");
    // No tutorial field at all, so the controller in Catch's scene gets a null config.
    Minigame("Catch", "");
    // Each minigame gets a block that lists it alone, so the block's name settles which minigame
    // starts.
    for (const char* name : {"Trace", "Catch"}) {
      content.Entry(
          std::string("blocks/") + name, std::string("blocks/") + name + ".asset.json", "Config",
          Typed("TuffinWickley.Configs.Minigames.MinigamesBlockConfig",
                R"({"minigames": [)" + AssetRef(std::string("minigames/") + name) + "]}"));
    }
  }
  // `tutorial` is spliced in behind the scene reference, so it is either empty or begins with a
  // comma. The references form a chain: minigames/Trace names info/Trace, which names scenes/Trace
  // and, if given, the tutorial config.
  void Minigame(const std::string& name, const std::string& tutorial) {
    content.Entry("info/" + name, "info/" + name + ".asset.json", "Config",
                  Typed("TuffinWickley.Configs.Minigames.MinigameInfoConfig",
                        R"({"sceneReference": )" + AssetRef("scenes/" + name) + tutorial + "}"));
    content.Entry("minigames/" + name, "minigames/" + name + ".asset.json", "Config",
                  Typed("TuffinWickley.Configs.Minigames.MinigameConfig",
                        R"({"minigameInfoConfig": )" + AssetRef("info/" + name) + "}"));
  }

  void Start() {
    project.WriteTo(content);
    ASSERT_TRUE(content.Open());
    // Comes before the first scene starts, so that the game's saves go to the journal from the
    // beginning.
    Zarn::Storage::ZarnStorage::OverrideStorage(journaled);
    engine::SceneManager::StartFirstScene();
    Step(2);
    engine::Container& container = engine::Injection::ProjectContainer();
    // The container resolves by base type. The casts give the tests the concrete controllers, and
    // being casts to references they throw if another class is bound.
    minigames = &dynamic_cast<Controllers::MinigamesController&>(
        container.Resolve<Controllers::MinigamesControllerBase>());
    loading = &dynamic_cast<Controllers::LoadingController&>(
        container.Resolve<Controllers::LoadingControllerBase>());
    tutorials = &container.Resolve<Controllers::TutorialsControllerBase>();
    saves = &container.Resolve<Controllers::SavesControllerBase>();
    // Drops what was written during start-up, so that a test sees only its own writes.
    storeJournal.clear();
  }
  // Plays the block's minigame until its scene is up, and gives the scene's tutorial controller.
  MinigameTutorialController& Play(const std::string& block) {
    minigames->LaunchMinigame(engine::AssetReference("blocks/" + block));
    // Launching and loading are tracked by separate controllers, so the scene is ready only when
    // both are done. The wait gives up after 900 steps.
    EXPECT_TRUE(
        StepUntil([this] { return !minigames->IsLaunching() && !loading->IsLoading(); }, 900));
    // Cleared once the scene is up, so notes and writes made on the way there do not count.
    engine::testing::SampleJournal().clear();
    storeJournal.clear();
    // The component belongs to the scene just loaded; the reference must not be used after the
    // next Play, which replaces that scene.
    return *FindObject("Tutorial")->GetComponent<MinigameTutorialController>();
  }
  const std::vector<std::string>& Completed() const {
    return saves->GetMainData().completedTutorials;
  }

  Shell::testing::ProjectContent project;
  engine::testing::ContentFolder content;
  std::vector<std::string> storeJournal;
  // Built with storeJournal, so it has to be declared after it: members are initialised in the
  // order of their declaration.
  Shell::testing::JournalStorageFactory journaled{storeJournal};
  Controllers::MinigamesController* minigames = nullptr;
  Controllers::LoadingController* loading = nullptr;
  Controllers::TutorialsControllerBase* tutorials = nullptr;
  Controllers::SavesControllerBase* saves = nullptr;
};

// Runs Trace's tutorial from start to finish and then visits the minigame again. The second visit
// finds "trace" among the completed ids, so nothing starts.
TEST_F(TutorialsTest, AFinishedMinigameTutorialIsSavedAtOnceAndDoesNotRunAgain) {
  Start();
  MinigameTutorialController& first = Play("Trace");
  ASSERT_NE(first.TutorialConfig(), nullptr);
  EXPECT_TRUE(first.IsTutorialAvailable());
  first.Initialize();
  first.StartTutorial();
  EXPECT_TRUE(tutorials->IsTutorialStarted());
  first.StartTutorial();  // runs once
  EXPECT_TRUE(first.UpdateTutorialState());
  first.CompleteTutorialStep(2);
  first.FinishTutorial();
  EXPECT_FALSE(tutorials->IsTutorialStarted());
  // The finish cleared the running tutorial, so the update is turned down and notes nothing.
  EXPECT_FALSE(first.UpdateTutorialState());
  first.CompleteTutorialStep(3);  // no tutorial runs: not passed on
  EXPECT_EQ(engine::testing::SampleJournal(),
            (Journal{"Initialize", "StartTutorial", "UpdateTutorialState", "Step 2"}))
      << "the finish is the controller's; the tutorial object is not told";
  EXPECT_EQ(Completed(), (std::vector<std::string>{"trace"}));
  // Play emptied the store journal, so this single write has to come from the finish.
  EXPECT_EQ(Shell::testing::JournalStorage::Of(storeJournal, "write"), (Journal{"MainData"}))
      << "saved at once";

  MinigameTutorialController& again = Play("Trace");
  EXPECT_FALSE(again.IsTutorialAvailable());
  again.Initialize();
  again.StartTutorial();
  EXPECT_FALSE(tutorials->IsTutorialStarted());
  // Even Initialize is not passed on to the tutorial object once the tutorial is completed.
  EXPECT_TRUE(engine::testing::SampleJournal().empty());
}

// A null config reads as completed, so start and finish both leave no trace: no running tutorial,
// no note, no id and no write.
TEST_F(TutorialsTest, AMinigameWithoutATutorialCountsItsTutorialAsCompleted) {
  Start();
  MinigameTutorialController& controller = Play("Catch");
  EXPECT_EQ(controller.TutorialConfig(), nullptr);
  EXPECT_TRUE(controller.IsTutorialCompleted());
  EXPECT_FALSE(controller.IsTutorialAvailable());
  controller.Initialize();
  controller.StartTutorial();
  controller.FinishTutorial();
  EXPECT_FALSE(tutorials->IsTutorialStarted());
  EXPECT_TRUE(engine::testing::SampleJournal().empty());
  EXPECT_TRUE(Completed().empty());
  EXPECT_TRUE(storeJournal.empty());
}

TEST_F(TutorialsTest, LeavingAMinigameInItsTutorialLeavesItToRunAgainAtTheNextVisit) {
  Start();
  Play("Trace").StartTutorial();
  ASSERT_TRUE(tutorials->IsTutorialStarted());
  // Leaves the first Trace scene for a fresh one. The unload clears the running tutorial without
  // adding an id, so the new scene finds it available.
  MinigameTutorialController& next = Play("Trace");
  EXPECT_FALSE(tutorials->IsTutorialStarted()) << "the scene's unload forgot it";
  EXPECT_TRUE(Completed().empty());
  EXPECT_TRUE(next.IsTutorialAvailable());
  next.StartTutorial();
  EXPECT_TRUE(tutorials->IsTutorialStarted());
}

// SetTutorialCompleted neither looks for duplicates nor saves, and FinishTutorial returns before
// its save when no tutorial runs. So the list ends with two equal ids while the store journal
// stays empty.
TEST_F(TutorialsTest, CompletedIdsAreAppendedAsTheyComeEvenTwice) {
  Start();
  tutorials->SetTutorialCompleted("trace");
  tutorials->SetTutorialCompleted("trace");
  EXPECT_EQ(Completed(), (std::vector<std::string>{"trace", "trace"}));
  EXPECT_TRUE(tutorials->IsTutorialCompleted(nullptr)) << "none counts as completed";
  tutorials->FinishTutorial();  // none runs
  EXPECT_TRUE(storeJournal.empty());
}

// The update before the start is dropped without counting, so the two that follow note 1 and 2.
// The second start is dropped because the finish has recorded "section".
TEST_F(TutorialsTest, ASectionTutorialRunsThroughTheControllerUntilCompleted) {
  Start();
  loading->LoadScene(engine::AssetReference("scenes/Section"));
  ASSERT_TRUE(StepUntil([this] { return !loading->IsLoading(); }, 900));
  auto& tutorial = *FindObject("SectionTutorial")->GetComponent<NotingSectionTutorial>();
  // Removes anything noted while the scene loaded, so the comparison below can be exact.
  engine::testing::SampleJournal().clear();
  tutorial.UpdateTutorialState();  // none runs yet
  tutorial.StartTutorial();
  tutorial.UpdateTutorialState();
  tutorial.UpdateTutorialState();
  tutorial.FinishTutorial();
  tutorial.StartTutorial();
  EXPECT_EQ(engine::testing::SampleJournal(),
            (Journal{"OnStart", "OnUpdate 1", "OnUpdate 2", "OnFinish"}));
  EXPECT_TRUE(tutorial.IsTutorialCompleted());
  EXPECT_EQ(Completed(), (std::vector<std::string>{"section"}));
}

TEST_F(TutorialsTest, TheHelpTimerCallsForHelpOnceAfterFiveSecondsAndAPauseDelaysIt) {
  Start();
  MinigameTutorialController& controller = Play("Trace");
  auto& tutorial = *FindObject("Tutorial")->GetComponent<NotingTutorial>();
  // Gives the frames from the timer's start to the help call, or -1 unless exactly one call was
  // noted. With a pause, 120 frames count, 180 do not, and the remaining time runs out during the
  // long wait.
  const auto helpAfter = [&](bool pause) {
    engine::testing::SampleJournal().clear();
    const std::int64_t start = engine::Time::frameCount();
    // Begins from a stopped timer, whatever state the scene or an earlier run left it in.
    tutorial.StopHelpTimer();
    controller.StartHelpTimer();
    if (pause) {
      Step(120);
      controller.PauseHelpTimer();
      Step(180);  // three seconds that do not count
      controller.ResumeHelpTimer();
    }
    // Long enough for the slowest case, about 600 frames at half speed, with some 300 left over in
    // which a second call would show up.
    Step(900);
    const Journal& noted = engine::testing::SampleJournal();
    EXPECT_EQ(noted.size(), 1u) << "once, and not again until started";
    EXPECT_FALSE(tutorial.IsHelpTimerStarted());
    EXPECT_EQ(tutorial.HelpTimer(), 0.0f);
    if (noted.size() != 1) return std::int64_t{-1};
    // For "ShowHelp at 1300" the twelve characters of the prefix are cut off and 1300 is parsed;
    // the start frame is then subtracted.
    return std::int64_t{std::stoll(noted[0].substr(std::string("ShowHelp at ").size()))} - start;
  };
  const std::int64_t plain = helpAfter(false);
  // Five seconds at 60 frames are 300; one frame either way allows for summed frame times that do
  // not land exactly on five seconds.
  EXPECT_GE(plain, 299);
  EXPECT_LE(plain, 301) << "five seconds at 60 frames a second";
  // Exact, because both runs count the same way: a plain run of 300 frames becomes 480 with the
  // 180 paused ones.
  EXPECT_EQ(helpAfter(true) - plain, 180);

  engine::Time::SetTimeScale(0.5);
  // At half speed a frame adds half as much time, so 300 frames become about 600. The plain run's
  // slack of one frame doubles to two.
  EXPECT_NEAR(static_cast<double>(helpAfter(false)), 2.0 * static_cast<double>(plain), 2.0)
      << "scaled time";
  // The scale is static, so it is put back for whatever runs next.
  engine::Time::SetTimeScale(1.0);
}

}  // namespace
}  // namespace TuffinWickley::Tutorials
