// Scene loading: the order in which a loaded scene comes to life, what a single-mode load leaves
// standing, build indices, additive loads, activation by address, failures and development starts.

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/asset_reference.h"
#include "engine/assets/assets.h"
#include "engine/core/behaviour.h"
#include "engine/core/lifecycle_driver.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "engine/reflect/program_types.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/scene_manager.h"
#include "engine/testing/content_folder.h"
#include "engine/testing/sample_types.h"
#include "engine/testing/test_engine.h"

namespace engine {
namespace {

using Journal = std::vector<std::string>;
using testing::SampleGreeter;
using testing::SampleJournal;

// Holds three greeters under two roots. A1 is inactive, to show what gets filled but not woken,
// and B refers to an asset, to show what a scene holds.
constexpr const char* kMenu = R"({"objects": [
  {"name": "A", "components": [{"type": "Sample.Greeter"}],
   "children": [{"name": "A1", "active": false, "components": [{"type": "Sample.Greeter"}]}]},
  {"name": "B", "components": [{"type": "Sample.Greeter", "fields": {"level": {"$asset": "levels/one"}}}]}]})";

// Boot and Menu are build scenes, while Extra is known to the catalog alone, so it can be loaded
// by address and has no build index.
class SceneManagerTest : public testing::TestEngine {
 protected:
  void SetUp() override {
    TestEngine::SetUp();
    testing::RegisterSampleContentTypes(ProgramTypes::Registry());
    content.File("project.json",
                 R"({"buildScenes": ["scenes/Boot.scene.json", "scenes/Menu.scene.json"]})");
    content.File("scenes/Boot.scene.json", R"({"objects": [{"name": "Boot"}]})");
    content.File("scenes/Menu.scene.json", kMenu);
    content.Entry("scenes/menu", "scenes/Menu.scene.json", "Scene", kMenu);
    content.Entry("scenes/extra", "scenes/Extra.scene.json", "Scene",
                  R"({"objects": [{"name": "Extra"}]})");
    content.Entry("levels/one", "levels/one.asset.json", "Config",
                  R"({"type": "Sample.LevelConfig", "fields": {"number": 1}})");
    // A fatal failure in SetUp keeps the test body from running against a content folder that
    // didn't open.
    ASSERT_TRUE(content.Open());
  }

  // The sample greeters write their lifecycle calls here, so entries from listeners and components
  // end up in one sequence.
  Journal& journal() { return SampleJournal(); }

  testing::ContentFolder content;
};

// The journal records listeners and lifecycle calls together, which pins their relative order and
// not just that each happened.
TEST_F(SceneManagerTest, ALoadedSceneIsFilledThenWakesThenIsAnnouncedThenStarts) {
  SceneManager::beforeSceneWakes() += Lambda([&](Scene& scene) {
    // Passing true counts inactive objects too: A, A1 and B make 3. No Awake entry comes before
    // this one, so the objects exist but still sleep.
    journal().push_back("fill " + scene.name() + " " +
                        std::to_string(World::FindAll<SampleGreeter>(true).size()));
  });
  SceneManager::sceneLoaded() += Lambda([&](Scene& scene, LoadSceneMode mode) {
    journal().push_back("loaded " + scene.name() + " " + std::to_string(static_cast<int>(mode)));
  });
  OperationHandle loading = SceneManager::LoadSceneAsync("Menu");
  EXPECT_FALSE(loading.isDone()) << "never inside the call";
  EXPECT_TRUE(journal().empty());
  Step();
  ASSERT_TRUE(loading.isDone()) << loading.error();
  // Each root wakes and enables before the next root does, and Start follows the announcement
  // within the same step. The 0 is the numeric value of a single-mode load.
  EXPECT_EQ(journal(), (Journal{"fill Menu 3", "A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable",
                                "loaded Menu 0", "A.Start", "B.Start"}))
      << "the inactive A1 is filled but does not wake";
  Scene& menu = SceneManager::GetActiveScene();
  EXPECT_EQ(menu.name(), "Menu");
  EXPECT_EQ(menu.path(), "scenes/Menu.scene.json");
  EXPECT_EQ(menu.buildIndex(), 1);
  // A1 is a child of A, so just A and B count as roots.
  EXPECT_EQ(menu.rootCount(), 2u);
}

// Pairs a persistent object with an ordinary one, each running a routine, so that one load shows
// both outcomes.
TEST_F(SceneManagerTest, ASingleLoadDestroysAllButPersistentObjectsAndStopsTheirRoutines) {
  struct Runner : Behaviour {
    // Never ends by itself, so a routine that is no longer running must have been stopped from
    // outside.
    Routine Forever() {
      for (;;) co_await Wait::NextFrame();
    }
  };
  SceneObject& kept = SceneObject::Create("Kept");
  Runner& keptRunner = kept.AddComponent<Runner>();
  const RoutineHandle keptRoutine = keptRunner.StartRoutine(keptRunner.Forever());
  MarkPersistent(kept);
  SceneObject& doomed = SceneObject::Create("Doomed");
  doomed.AddComponent<SampleGreeter>();
  Runner& doomedRunner = doomed.AddComponent<Runner>();
  const RoutineHandle doomedRoutine = doomedRunner.StartRoutine(doomedRunner.Forever());
  // A Ref turns false once its object is destroyed, so it can be tested after the load, when the
  // plain reference no longer may be used.
  const Ref<SceneObject> doomedRef(&doomed);
  Scene& before = World::activeScene();
  std::vector<std::string> unloaded;
  SceneManager::sceneUnloaded() += Lambda([&](Scene& scene) { unloaded.push_back(scene.name()); });
  Scene* changedFrom = nullptr;
  SceneManager::activeSceneChanged() +=
      Lambda([&](Scene& previous, Scene&) { changedFrom = &previous; });
  // Drops the entries from creating the doomed greeter, so the journal starts with its teardown.
  journal().clear();

  SceneManager::LoadScene("Menu");
  Step();
  EXPECT_FALSE(doomedRef);
  EXPECT_FALSE(doomedRoutine.isRunning());
  EXPECT_TRUE(kept.isAlive());
  EXPECT_TRUE(keptRoutine.isRunning());
  // Two routines were started; one left means the doomed one was removed and not merely marked as
  // stopped.
  EXPECT_EQ(LifecycleDriver::runningRoutineCount(), 1u);
  EXPECT_EQ(journal().front(), "Doomed.OnDisable");
  EXPECT_EQ(journal()[1], "Doomed.OnDestroy");
  EXPECT_EQ(unloaded, std::vector<std::string>{before.name()});
  EXPECT_EQ(changedFrom, &before);
  // The persistent scene holds the kept object but isn't counted, leaving Menu alone.
  EXPECT_EQ(SceneManager::sceneCount(), 1);
}

// Loads by index, then by path, then by name, and follows the asset that Menu refers to through
// the two switches.
TEST_F(SceneManagerTest, ScenesAreFoundByBuildIndexNameOrPathAndHoldTheirAssets) {
  EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 2);
  SceneManager::LoadScene(0);
  Step();
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Boot");
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 0);

  SceneManager::LoadScene("scenes/Menu.scene.json");
  Step();
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
  EXPECT_EQ(Assets::LoadCount("levels/one"), 1) << "held by the scene";
  // B is the last greeter found and the one with a level. The Ref doesn't count as a load, which
  // is why the count can fall to 0 below while it is still in scope.
  const Ref<testing::SampleLevelConfig> level = World::FindAll<SampleGreeter>().back()->level;
  ASSERT_TRUE(level);

  SceneManager::LoadScene("Boot");
  Step();
  EXPECT_EQ(Assets::LoadCount("levels/one"), 0) << "given back with the scene";
  // A count of 0 doesn't yet destroy the asset; it goes when unused assets are unloaded, and the
  // test allows a step for that.
  Assets::UnloadUnused();
  Step();
  EXPECT_FALSE(level);
}

TEST_F(SceneManagerTest, AdditiveScenesLoadBesideTheActiveOneAndUnloadOnTheirOwn) {
  SceneManager::LoadScene("Boot");
  Step();
  Scene& boot = SceneManager::GetActiveScene();
  OperationHandle extra =
      SceneManager::LoadSceneAsync(AssetReference("scenes/extra"), LoadSceneMode::Additive);
  // Starts at a different mode than the one expected, so the check also fails if the listener
  // never runs.
  LoadSceneMode seen = LoadSceneMode::Single;
  SceneManager::sceneLoaded() += Lambda([&](Scene&, LoadSceneMode mode) { seen = mode; });
  Step();
  ASSERT_TRUE(extra.isDone()) << extra.error();
  EXPECT_EQ(seen, LoadSceneMode::Additive);
  EXPECT_EQ(SceneManager::sceneCount(), 2);
  EXPECT_EQ(&SceneManager::GetActiveScene(), &boot);
  Scene& added = SceneManager::GetSceneAt(1);
  EXPECT_EQ(added.name(), "Extra");
  // Extra isn't in the build list, so its index is -1 even though the catalog knows it.
  EXPECT_EQ(added.buildIndex(), -1);

  std::vector<std::string> changes;
  SceneManager::activeSceneChanged() +=
      Lambda([&](Scene& from, Scene& to) { changes.push_back(from.name() + ">" + to.name()); });
  EXPECT_TRUE(SceneManager::SetActiveScene(added));
  // The persistent scene is refused and raises no event, so the list below holds one change.
  EXPECT_FALSE(SceneManager::SetActiveScene(World::persistentScene()));
  EXPECT_EQ(changes, std::vector<std::string>{"Boot>Extra"});

  OperationHandle unloading = SceneManager::UnloadSceneAsync(added);
  bool heard = false;
  // Compares addresses, so it must be the very scene that was added and not one of the same name.
  SceneManager::sceneUnloaded() += Lambda([&](Scene& scene) { heard = &scene == &added; });
  EXPECT_FALSE(unloading.isDone());
  Step();
  EXPECT_TRUE(unloading.isDone());
  EXPECT_TRUE(heard);
  EXPECT_EQ(SceneManager::sceneCount(), 1);
}

// The held load has the highest priority of the three, which shows that waiting for activation
// doesn't block those below it.
TEST_F(SceneManagerTest, AHeldLoadWaitsForActivationAndHigherPriorityGoesFirst) {
  OperationHandle low = SceneManager::LoadSceneAsync(AssetReference("scenes/extra"),
                                                     LoadSceneMode::Additive, true, 1);
  OperationHandle held = SceneManager::LoadSceneAsync(AssetReference("scenes/menu"),
                                                      LoadSceneMode::Additive, false, 100);
  OperationHandle high = SceneManager::LoadSceneAsync(AssetReference("scenes/menu"),
                                                      LoadSceneMode::Additive, true, 50);
  // Records priorities in the order of completion. The load with 1 was asked for first but comes
  // after the one with 50.
  std::vector<int> order;
  low.Completed += Lambda([&](OperationHandle&) { order.push_back(1); });
  high.Completed += Lambda([&](OperationHandle&) { order.push_back(50); });
  Step(3);
  EXPECT_EQ(order, (std::vector<int>{50, 1}));
  EXPECT_FALSE(held.isDone());
  // Loading is complete and stops at 0.9; the last tenth belongs to activation.
  EXPECT_FLOAT_EQ(held.progress(), 0.9f);
  held.SetAllowSceneActivation(true);
  Step();
  EXPECT_TRUE(held.isDone());
  // The scene present at the start, Extra and Menu twice, since additive loads replace nothing and
  // the same scene may be loaded more than once.
  EXPECT_EQ(SceneManager::sceneCount(), 4);
}

// The cases fail for different reasons: a field the type doesn't have, a missing dependency, a
// name that can't be resolved and a file that can't be read. Each must end its operation with an
// error, log it and leave Boot active.
TEST_F(SceneManagerTest, AScenethatCannotBeLoadedLeavesTheLoadedScenesAlone) {
  content.File(
      "scenes/Bad.scene.json",
      R"({"objects": [{"name": "Bad", "components": [{"type": "Sample.Greeter", "fields": {"sped": 1}}]}]})");
  content.File("scenes/Lost.scene.json", R"({"objects": [{"prefab": "prefabs/missing"}]})");
  SceneManager::LoadScene("Boot");
  Step();
  Scene& boot = SceneManager::GetActiveScene();
  struct Case {
    std::string scene;
    std::string error;
  };
  for (const Case& c : std::vector<Case>{
           {"scenes/Bad.scene.json",
            "scenes/Bad.scene.json: objects[0].components[0].fields: unknown field 'sped'"},
           {"scenes/Lost.scene.json",
            "scenes/Lost.scene.json: No asset at address 'prefabs/missing'"},
           {"Nowhere", "Scene 'Nowhere' is neither a build scene nor a scene file"},
           {"scenes/None.scene.json", "scenes/None.scene.json: cannot be read"}}) {
    SCOPED_TRACE(c.scene);
    OperationHandle loading = SceneManager::LoadSceneAsync(c.scene);
    Step();
    ASSERT_TRUE(loading.isDone());
    // Searches for a part of the message, because the one for Nowhere goes on after the piece
    // given here.
    EXPECT_NE(loading.error().find(c.error), std::string::npos) << loading.error();
    EXPECT_TRUE(logs().Contains(LogLevel::Error, c.error));
    EXPECT_EQ(&SceneManager::GetActiveScene(), &boot);
    EXPECT_EQ(boot.rootCount(), 1u);
  }
  // Scene objects are first made under the template storage, so leftovers of a failed load would
  // show up here.
  EXPECT_EQ(World::templateStorage().childCount(), 0u) << "nothing half-made stays";
}

// A component that refuses the values it was given with an exception of its own.
class Picky : public Behaviour {
  ENGINE_COMPONENT(Picky, "Test.Picky");

 public:
  // Check is hooked in after the fields are read, so it sees the size given in the file and not
  // the default 0.
  static void Describe(TypeBuilder<Picky>& b) {
    b.name("Test.Picky").field("size", &Picky::size).onAfterDeserialize(&Picky::Check);
  }
  int size = 0;

 private:
  void Check() {
    // Not a ContentError, so it takes the handler for other standard exceptions in Activate.
    if (size < 0) throw std::out_of_range("a size below zero");
  }
};

// Covers an exception that comes from a component instead of the content reader.
TEST_F(SceneManagerTest, AnyFailureWhileTheSceneIsMadeEndsItsOperation) {
  ProgramTypes::Registry().Register<Picky>();
  content.File(
      "scenes/Picky.scene.json",
      R"({"objects": [{"name": "P", "components": [{"type": "Test.Picky", "fields": {"size": -1}}]}]})");
  SceneManager::LoadScene("Boot");
  Step();
  Scene& boot = SceneManager::GetActiveScene();
  OperationHandle loading = SceneManager::LoadSceneAsync("scenes/Picky.scene.json");
  Step();
  ASSERT_TRUE(loading.isDone()) << "an operation always ends";
  // The exception's own text doesn't name a file, so the scene's path is put in front of it.
  EXPECT_EQ(loading.error(), "scenes/Picky.scene.json: a size below zero");
  EXPECT_EQ(&SceneManager::GetActiveScene(), &boot);
  EXPECT_EQ(World::templateStorage().childCount(), 0u);
}

TEST_F(SceneManagerTest, ADevelopmentStartIsReportedWithItsOwnMode) {
  std::vector<std::pair<std::string, int>> loaded;
  SceneManager::sceneLoaded() += Lambda([&](Scene& scene, LoadSceneMode mode) {
    loaded.emplace_back(scene.name(), static_cast<int>(mode));
  });
  // Cleared first, so that the true checked below must come from StartInScene.
  Application::SetInEditorMode(false);
  SceneManager::StartInScene("Menu");
  EXPECT_TRUE(Application::inEditorMode()) << "a development start plays as in the editor";
  Step();
  SceneManager::StartFirstScene();
  Step();
  // Menu reports 4, the development start's own mode, although it is loaded as a single scene.
  // Boot then reports 0, so the mode doesn't carry over to the next load.
  EXPECT_EQ(loaded, (std::vector<std::pair<std::string, int>>{{"Menu", 4}, {"Boot", 0}}));
}

TEST_F(SceneManagerTest, TheLoadLatencyDelaysActivation) {
  // Set before the load is asked for, because the latency is read at that moment.
  Assets::SetLoadLatencyFrames(3);
  OperationHandle loading = SceneManager::LoadSceneAsync("Boot");
  // With a latency of 3 the load is still pending after two steps and finishes in the third;
  // without one, a single step is enough in the other tests.
  Step(2);
  EXPECT_FALSE(loading.isDone());
  Step();
  EXPECT_TRUE(loading.isDone());
}

}  // namespace
}  // namespace engine
