// The composition root: what the project context binds, in which order its controllers start,
// and what the scenes are given.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/core/behaviour.h"
#include "engine/di/container.h"
#include "engine/di/scopes.h"
#include "engine/reflect/program_types.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/scene_manager.h"
#include "engine/testing/sample_types.h"
#include "framework/services/storage/crypt_helper.h"
#include "framework/services/storage/zarn_storage.h"
#include "shell/analytics/analytics_controller.h"
#include "shell/assets/assets_controller.h"
#include "shell/audio/audio_controller_base.h"
#include "shell/collections/collections_controller_base.h"
#include "shell/composition/project_installer.h"
#include "shell/configs/scenes_config.h"
#include "shell/debugging/debugging_controller.h"
#include "shell/localization/localization_controller.h"
#include "shell/minigames/minigames_controller_base.h"
#include "shell/records/main_data.h"
#include "shell/saves/saves_controller_base.h"
#include "shell/scenes/loading_controller_base.h"
#include "shell/testing/journal_storage.h"
#include "shell/testing/project_content.h"
#include "shell/testing/shell_test_engine.h"
#include "shell/tutorials/tutorials_controller_base.h"

namespace TuffinWickley::Controllers {
namespace {

using Configs::Common::ScenesConfig;
using Debugging::DebuggingController;
using engine::testing::SampleJournal;
using Journal = std::vector<std::string>;
using Shell::testing::ProjectContent;

// Writes its initialization into the journal, then initializes as the real one does.
class JournalDebuggingController final : public DebuggingController {
  ENGINE_COMPONENT(JournalDebuggingController, "Test.JournalDebuggingController");

 public:
  // Content picks this class by the name given here, through project.debuggingControllerType.
  static void Describe(engine::TypeBuilder<JournalDebuggingController>& b) {
    b.name(std::string(kEngineTypeName)).base<DebuggingController>();
  }
  void Initialize() override {
    // Written before the base call, so the entry stands ahead of whatever the real initialization
    // does.
    SampleJournal().push_back("DebuggingController.Initialize");
    DebuggingController::Initialize();
  }
};

// Fails before any of the real initialization runs; the message reappears in the log line that the
// failure test looks for.
class ThrowingDebuggingController final : public DebuggingController {
  ENGINE_COMPONENT(ThrowingDebuggingController, "Test.ThrowingDebuggingController");

 public:
  static void Describe(engine::TypeBuilder<ThrowingDebuggingController>& b) {
    b.name(std::string(kEngineTypeName)).base<DebuggingController>();
  }
  void Initialize() override { throw std::runtime_error("the console is missing"); }
};

// A scene component given the saves controller and the scenes configuration; it writes what it
// read of the main record when it woke.
class SceneClient final : public engine::Behaviour {
  ENGINE_COMPONENT(SceneClient, "Test.SceneClient");

 public:
  static void Describe(engine::TypeBuilder<SceneClient>& b) {
    // Naming Inject here is what lets the container hand over both arguments.
    b.name(std::string(kEngineTypeName)).inject("Inject", &SceneClient::Inject);
  }
  void Inject(SavesControllerBase& savesController, ScenesConfig& scenesConfig) {
    saves = &savesController;
    scenes = &scenesConfig;
  }

  // Both stay null until Inject runs, which lets Awake report a missing injection instead of
  // dereferencing null.
  SavesControllerBase* saves = nullptr;
  ScenesConfig* scenes = nullptr;

 private:
  void Awake() {
    // A 0 stands for either no saves controller or a false flag, while a 1 needs both the
    // injection and a loaded record.
    SampleJournal().push_back(sceneObject().name() + ".Awake offerShown=" +
                              (saves != nullptr && saves->GetMainData().offerShown ? "1" : "0"));
  }
};

class ProjectInstallerTest : public Shell::testing::ShellTestEngine {
 protected:
  void SetUp() override {
    ShellTestEngine::SetUp();
    // The test types have to be registered before Open, since the content written there names
    // them.
    engine::TypeRegistry& types = engine::ProgramTypes::Registry();
    types.Register<JournalDebuggingController>();
    types.Register<ThrowingDebuggingController>();
    types.Register<SceneClient>();
  }

  // Writes the project context and two scenes with a client each, and opens the folder.
  void Open() {
    // The content is written from the current settings of project, so a test changes those
    // settings before it calls Open.
    project.WriteTo(content);
    // Each scene holds one object named after the scene, which is how Client finds it and how its
    // journal entry is told apart.
    for (const char* scene : {"First", "Second"}) {
      content.File(std::string("scenes/") + scene + ".scene.json",
                   std::string(R"({"objects": [{"name": ")") + scene +
                       R"(", "components": [{"type": "Test.SceneClient"}]}]})");
    }
    // ASSERT_TRUE returns from the function it stands in, so Open has to return void.
    ASSERT_TRUE(content.Open());
  }

  void LoadScene(const char* name) {
    engine::SceneManager::LoadScene(std::string("scenes/") + name + ".scene.json");
    // The step lets the load take effect, so the scene's objects are awake when the helper
    // returns.
    Step();
  }

  // The result refers to the live component and lasts as long as its scene; the scene must be
  // loaded, as a missing object is not checked for.
  static SceneClient& Client(const char* name) {
    return *FindObject(name)->GetComponent<SceneClient>();
  }
  static ProjectInstaller& Installer() {
    return *FindObject("ProjectContext")->GetComponent<ProjectInstaller>();
  }

  // The main record a later start finds, with the first-launch intro seen.
  static void StoreIntroSeen() {
    // The record is stored encrypted under the key the saves controller looks up, and has to be
    // there before the controllers initialize.
    Zarn::Storage::ZarnStorage::defaultStorage().Write(
        "MainData", Zarn::Storage::CryptHelper::Encrypt(R"({"offerShown":true})"));
  }

  ProjectContent project;
  engine::testing::ContentFolder content;
  // A store whose operations go into the components' journal (the engine's, made before the
  // members), so the two interleave.
  Shell::testing::JournalStorageFactory journaled{SampleJournal()};
};

TEST_F(ProjectInstallerTest, ControllersStartInBindOrderWithTheSavesLoadedBeforeAnySceneWakes) {
  project.debuggingControllerType = "Test.JournalDebuggingController";
  Open();
  // The override comes before the scene is loaded, so the first operations of the saves controller
  // already reach the journal.
  Zarn::Storage::ZarnStorage::OverrideStorage(journaled);
  LoadScene("First");
  // Nothing is stored, so the saves controller just asks whether each of three records exists and
  // the flag stays 0. The scene's entry comes last, which shows that the saves had finished by
  // then.
  EXPECT_EQ(SampleJournal(),
            (Journal{"DebuggingController.Initialize", "exists MainData", "exists SettingsData",
                     "exists ProgressData", "First.Awake offerShown=0"}));

  // Each controller in bind order, and what the container gives for its bound type.
  const auto controllers = Installer().controllers();
  // Ten is the debugging controller plus the nine bound by BindControllers.
  ASSERT_EQ(controllers.size(), 10u);
  engine::Container& container = engine::Injection::ProjectContainer();
  std::size_t at = 0;
  // The type travels as an empty type_identity argument, so T is deduced and the call stays
  // readable. Each call checks one place and moves on: the first looks at index 0, the tenth at
  // index 9.
  const auto expectNext = [&]<class T>(std::type_identity<T>) {
    SCOPED_TRACE(at);
    T* bound = dynamic_cast<T*>(controllers[at++].get());
    EXPECT_NE(bound, nullptr);
    // Comparing pointers shows that the container gives the listed instance itself, not another
    // object of the same type.
    EXPECT_EQ(container.TryResolve<T>(), bound);
  };
  expectNext(std::type_identity<DebuggingController>());
  expectNext(std::type_identity<SavesControllerBase>());
  expectNext(std::type_identity<LoadingControllerBase>());
  expectNext(std::type_identity<AudioControllerBase>());
  expectNext(std::type_identity<MinigamesControllerBase>());
  expectNext(std::type_identity<Collections::CollectionsControllerBase>());
  expectNext(std::type_identity<Assets::AssetsController>());
  expectNext(std::type_identity<TutorialsControllerBase>());
  expectNext(std::type_identity<AnalyticsController>());
  expectNext(std::type_identity<LocalizationController>());
  EXPECT_FALSE(logs().Contains(engine::LogLevel::Error, ""));
}

TEST_F(ProjectInstallerTest, ScenesAreGivenTheInitializedSavesControllerAndOneScenesConfig) {
  Open();
  // Stored before the load, because the saves controller reads its records when the context wakes.
  StoreIntroSeen();
  LoadScene("First");
  // A copy, because loading the second scene destroys the first client; the copied pointers remain
  // for the comparisons below.
  const SceneClient first = Client("First");
  EXPECT_EQ(SampleJournal().back(), "First.Awake offerShown=1") << "loaded when the scene woke";
  // Index 1 is the saves controller, right after the debugging controller at 0.
  EXPECT_EQ(first.saves, dynamic_cast<SavesControllerBase*>(Installer().controllers()[1].get()));
  EXPECT_EQ(first.saves, FindObject("SavesController")->GetComponent<SavesControllerBase>());

  LoadScene("Second");
  // The second load replaced the first scene, so the equal pointers below come from two separate
  // injections.
  EXPECT_EQ(FindObject("First"), nullptr);
  EXPECT_EQ(Client("Second").saves, first.saves);
  ASSERT_NE(first.scenes, nullptr);
  EXPECT_EQ(Client("Second").scenes, first.scenes);
  // The same configuration is loaded by its address, and the step lets the request finish before
  // its result is read.
  auto asset = engine::Assets::LoadAssetAsync<ScenesConfig>(ProjectContent::kScenesConfig);
  Step();
  EXPECT_EQ(asset.Result().get(), first.scenes) << "the catalog's asset itself";
  // Gives back this test's own load, after the last use of its result.
  engine::Assets::Release(asset);
}

TEST_F(ProjectInstallerTest, AControllerThatFailsToInitializeIsLoggedAndTheNextOneStillStarts) {
  project.debuggingControllerType = "Test.ThrowingDebuggingController";
  Open();
  StoreIntroSeen();
  LoadScene("First");
  // The expected text joins the type name, the fixed middle part and the exception's message, as
  // InitializeControllers builds it.
  EXPECT_TRUE(logs().Contains(engine::LogLevel::Error,
                              "Test.ThrowingDebuggingController failed to initialize: the console "
                              "is missing"));
  // The saves controller comes after the one that threw, so a 1 here shows that the pass went on.
  EXPECT_EQ(SampleJournal().back(), "First.Awake offerShown=1") << "the saves were loaded";
}

TEST_F(ProjectInstallerTest, AMissingControllerIsLoggedAndLeftOut) {
  project.withSavesController = false;
  Open();
  // No scene is loaded in this test; the bindings are read straight from the project container.
  engine::Container& container = engine::Injection::ProjectContainer();
  EXPECT_TRUE(logs().Contains(
      engine::LogLevel::Error,
      "no TuffinWickley.Controllers.SavesControllerBase on the project context or below it"));
  // Ten less the missing one, with no empty place kept for it.
  EXPECT_EQ(Installer().controllers().size(), 9u);
  EXPECT_EQ(container.TryResolve<SavesControllerBase>(), nullptr);
  // One binding made before the gap and one made after it, so the missing controller stopped
  // neither.
  EXPECT_NE(container.TryResolve<DebuggingController>(), nullptr);
  EXPECT_NE(container.TryResolve<ScenesConfig>(), nullptr);
}

}  // namespace
}  // namespace TuffinWickley::Controllers
