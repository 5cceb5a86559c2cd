// Loads by address: when handles complete, what they hold, how loads are counted, released and
// unloaded, and how they fail.

#include <chrono>
#include <thread>
#include <vector>

#include "assets_fixture.h"
#include "engine/assets/asset_reference.h"
#include "engine/assets/resources.h"
#include "engine/assets/text_asset.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/runtime/workers.h"

namespace engine::assets_test {
namespace {

// Drives loads by address through Assets, against content each test writes for itself, and checks
// handles, counts, errors and logs. A test adds its files, opens the content, asks for handles and
// calls Step() to run a frame; unless a test changes the latency, one Step() finishes a load.
// Counts and loaded assets belong to Assets, not to a handle: a release lowers the count, and the
// asset goes only after UnloadUnused() and a further frame. Failures show in a handle's status and
// error, or in the log where there is no handle. The last tests open refused project and catalog
// files and check the values used instead.
TEST_F(AssetsTest, AHandleCompletesInTheFrameTheLatencySays) {
  AddLevel("levels/one", 1);
  ASSERT_TRUE(content.Open());
  struct Case {
    int latency;
    int framesToDone;  // 0: inside the call
  };
  // With latency 0 the wait loop below does not run at all. With latency 3 it looks at the handle
  // after 0, 1 and 2 frames, each time before the Step(), and the third Step() finishes the load.
  for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{3, 3}}) {
    SCOPED_TRACE(c.latency);
    Assets::SetLoadLatencyFrames(c.latency);
    // -1 stands for a handler that has not run, so a missing call cannot pass for a completion in
    // frame `start`.
    int completedInFrame = -1;
    const int start = Time::frameCount();
    LoadHandle<SampleLevelConfig> handle = Assets::LoadAssetAsync<SampleLevelConfig>("levels/one");
    // The handler is added after the load was asked for. In the latency 0 case the handle is
    // finished by then, so the handler has to run inside this statement.
    handle.Completed += Lambda([&](LoadHandle<SampleLevelConfig>& done) {
      EXPECT_TRUE(done.IsDone());
      completedInFrame = Time::frameCount();
    });
    for (int frame = 0; frame < c.framesToDone; ++frame) {
      EXPECT_FALSE(handle.IsDone()) << "after " << frame << " frames";
      EXPECT_EQ(handle.Status(), LoadStatus::None);
      EXPECT_FALSE(handle.Result());
      Step();
    }
    ASSERT_TRUE(handle.IsDone());
    EXPECT_EQ(completedInFrame, start + c.framesToDone);
    EXPECT_EQ(handle.Status(), LoadStatus::Succeeded);
    EXPECT_EQ(handle.PercentComplete(), 1.0f);
    EXPECT_EQ(handle.Result()->number, 1);
    EXPECT_EQ(handle.Result()->name(), "one") << "named after its file";
    // The release does not unload the level. The next round asks for an asset that is still in
    // memory, and its handle must wait out the new latency all the same.
    Assets::Release(handle);
  }
}

TEST_F(AssetsTest, ARoutineWaitsOnAHandleAndAFinishedHandleRunsNewHandlersAtOnce) {
  AddLevel("levels/one", 1);
  ASSERT_TRUE(content.Open());
  struct Waiter : Behaviour {
    // The handle is taken by value, so the suspended routine keeps its own copy and does not
    // depend on the caller's variable.
    Routine Wait(LoadHandle<SampleLevelConfig> handle) {
      co_await handle;
      number = handle.Result()->number;
    }
    // 0 means the routine is still waiting: the level holds 1, so a change shows that it got past
    // the co_await and read the result.
    int number = 0;
  };
  SceneObject& object = SceneObject::Create("Waiter");
  Waiter& waiter = object.AddComponent<Waiter>();
  LoadHandle<SampleLevelConfig> handle = Assets::LoadAssetAsync<SampleLevelConfig>("levels/one");
  waiter.StartRoutine(waiter.Wait(handle));
  ASSERT_TRUE(StepUntil([&] { return waiter.number != 0; }, 5));
  EXPECT_EQ(waiter.number, 1);

  bool ran = false;
  // No Step() follows, so `ran` can only have been set while the handler was being added.
  handle.Completed += Lambda([&](LoadHandle<SampleLevelConfig>&) { ran = true; });
  EXPECT_TRUE(ran);
}

// The count goes 2, 0, 1, 0 here, and the asset outlives each of these changes until an unload has
// been asked for and a frame has passed.
TEST_F(AssetsTest, LoadsAreCountedAndAnUnusedAssetGoesWithTheNextUnloadOfUnusedAssets) {
  AddLevel("levels/one", 1);
  ASSERT_TRUE(content.Open());
  // Both loads are asked for before the first Step(), so the second one meets a load under way and
  // has to end with the same object.
  auto first = Assets::LoadAssetAsync<SampleLevelConfig>("levels/one");
  auto second = Assets::LoadAssetAsync<SampleLevelConfig>("levels/one");
  Step();
  // This Ref does not add to the load count and does not keep the asset alive. It is used below to
  // see when the object is destroyed.
  const Ref<SampleLevelConfig> asset = first.Result();
  ASSERT_TRUE(asset);
  EXPECT_EQ(second.Result(), asset) << "one asset per address";
  EXPECT_EQ(Assets::LoadCount("levels/one"), 2);

  Assets::Release(first);
  Assets::Release(second);
  EXPECT_EQ(Assets::LoadCount("levels/one"), 0);
  EXPECT_TRUE(asset) << "unused, not yet unloaded";

  // Taken up again without reading the file, then unused once more.
  auto again = Assets::LoadAssetAsync<SampleLevelConfig>("levels/one");
  Step();
  EXPECT_EQ(again.Result(), asset);
  Assets::Release(again);

  // The counter is read before the call and compared by difference, so earlier unloads do not
  // matter.
  const int calls = Assets::unloadUnusedCount();
  OperationHandle unload = Assets::UnloadUnused();
  EXPECT_EQ(Assets::unloadUnusedCount(), calls + 1);
  EXPECT_FALSE(unload.isDone()) << "done on a later frame";
  EXPECT_TRUE(asset);
  Step();
  EXPECT_TRUE(unload.isDone());
  EXPECT_FALSE(asset) << "destroyed: its refs read missing";
  EXPECT_FALSE(Assets::IsLoaded("levels/one"));
  // A handle does not keep its result alive either: the released `first` gave the asset before the
  // unload and gives nothing after it.
  EXPECT_FALSE(first.Result());
}

TEST_F(AssetsTest, ReleasingWhatIsNotLoadedLogsAndDoesNothing) {
  AddLevel("levels/one", 1);
  ASSERT_TRUE(content.Open());
  auto held = Assets::LoadAssetAsync<SampleLevelConfig>("levels/one");
  Step();

  // The address is loaded, but through `held` and not through this reference. A reference can give
  // back only a load of its own, so the count must stay at 1.
  AssetReference never("levels/one");
  never.ReleaseAsset();
  EXPECT_TRUE(HasWarning("Cannot release 'levels/one': it is not loaded"));
  EXPECT_EQ(Assets::LoadCount("levels/one"), 1) << "the other load is untouched";

  Assets::Release(held);
  // Both releases warn with the same beginning. Without clearing the log, the warning from `never`
  // would satisfy the check below even if the second release stayed silent.
  logs().Clear();
  // The handle has given its load back already, so the count must stay at 0 and not fall below it.
  Assets::Release(held);
  EXPECT_TRUE(HasWarning("Cannot release 'levels/one'"));
  EXPECT_EQ(Assets::LoadCount("levels/one"), 0);
  // This address is not in the catalog at all, and the release still ends in the same warning as
  // for a known one.
  AssetReference("levels/two").ReleaseAsset();
  EXPECT_TRUE(HasWarning("Cannot release 'levels/two': it is not loaded"));
}

TEST_F(AssetsTest, FailedLoadsNameTheAddressAndCountNothing) {
  AddLevel("levels/one", 1);
  content.Entry("texts/story", "texts/story.txt", "Text", "Once upon a time");
  content.Entry("odd", "odd.bin", "Mystery", "?");
  content.Entry("scenes/menu", "scenes/menu.scene.json", "Scene", R"({"objects": []})");
  ASSERT_TRUE(content.Open());
  struct Case {
    const char* address;
    const char* error;
  };
  // The cases cover an address without an entry, an entry whose type has no loader, a scene, and a
  // readable asset of the wrong type. The last text stops before the name of the requested type,
  // which the search therefore leaves open.
  const std::vector<Case> cases{
      {"levels/none", "No asset at address 'levels/none'"},
      {"odd", "The asset at 'odd' has the type 'Mystery', which no loader reads"},
      {"scenes/menu", "The asset at 'scenes/menu' is a scene"},
      {"texts/story", "The asset at 'texts/story' is a TextAsset, not a "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    auto handle = Assets::LoadAssetAsync<SampleLevelConfig>(c.address);
    // Even an address the catalog does not know fails only after the latency, so callers get one
    // order of events for success and failure.
    EXPECT_FALSE(handle.IsDone());
    Step();
    ASSERT_TRUE(handle.IsDone());
    EXPECT_EQ(handle.Status(), LoadStatus::Failed);
    EXPECT_NE(handle.error().find(c.error), std::string::npos) << handle.error();
    ASSERT_TRUE(handle.OperationException());
    EXPECT_FALSE(handle.Result());
    // For 'texts/story' the file itself is readable and only its type is wrong; that load must be
    // given back too.
    EXPECT_EQ(Assets::LoadCount(c.address), 0);
    Assets::Release(handle);  // a failed load needs no release, and it does no harm
  }
  // The text itself loads as what it is.
  auto story = Assets::LoadAssetAsync<TextAsset>("texts/story");
  Step();
  // The failed load under the wrong type does not spoil the address for a later load under the
  // right one.
  EXPECT_EQ(story.Result()->text(), "Once upon a time");
}

TEST_F(AssetsTest, ABadFileFailsItsLoadNamingTheFileAndTheFieldAndLeavesNothing) {
  content.Entry("configs/typo", "configs/typo.asset.json", "Config",
                R"({"type": "Sample.LevelConfig", "fields": {"numbr": 3}})");
  content.Entry("configs/stranger", "configs/stranger.asset.json", "Config",
                R"({"type": "Sample.Nobody"})");
  content.Entry("configs/broken", "configs/broken.asset.json", "Config", R"({"type": )");
  ASSERT_TRUE(content.Open());
  // Taken before the first load and compared after all the cases, so an object left behind by any
  // of them shows up as a difference.
  const std::size_t liveBefore = EngineContext::Required().objects().liveCount();
  struct Case {
    const char* address;
    const char* error;
  };
  // The cases break at different depths: a field of a known type, the type itself, and the JSON
  // text. The message gives the file first and then, where the JSON could be read, the place
  // inside it.
  for (const Case& c :
       {Case{"configs/typo",
             "configs/typo.asset.json: fields: unknown field "
             "'numbr' of Sample.LevelConfig"},
        Case{"configs/stranger", "configs/stranger.asset.json: type: unknown type 'Sample.Nobody'"},
        Case{"configs/broken", "configs/broken.asset.json: not JSON"}}) {
    SCOPED_TRACE(c.address);
    // No asset type is asked for, so a failure here cannot come from a type mismatch.
    auto handle = Assets::LoadAssetAsync(c.address);
    Step();
    EXPECT_EQ(handle.Status(), LoadStatus::Failed);
    EXPECT_NE(handle.error().find(c.error), std::string::npos) << handle.error();
    EXPECT_FALSE(Assets::IsLoaded(c.address));
  }
  EXPECT_EQ(EngineContext::Required().objects().liveCount(), liveBefore) << "nothing half-made";
}

TEST_F(AssetsTest, AConfigurationAssetLoadsTheAssetsItsRefsNameAndGivesThemBackWhenUnloaded) {
  AddLevel("levels/one", 1);
  AddLevel("levels/two", 2);
  // The same {"$asset": ...} form stands for two things, by the type of the field:
  // `levelsReferences` keeps addresses only, while `firstLevel` is a ref to the object and makes
  // that level a dependency.
  content.Entry("configs/find", "configs/find.asset.json", "Config", R"({
      "type": "Sample.MinigameConfig", "name": "LetterFind",
      "fields": {"randomLevel": true, "mood": 2,
                 "levelsReferences": [{"$asset": "levels/one"}, {"$asset": "levels/two"}, null],
                 "firstLevel": {"$asset": "levels/one"},
                 "m_Keys": ["a", "b", "a"], "m_Values": [1, 2, 3]}})");
  ASSERT_TRUE(content.Open());
  auto handle = Assets::LoadAssetAsync<SampleMinigameConfig>("configs/find");
  // One frame is enough for the configuration and its dependency together; the level does not add
  // a latency of its own.
  Step();
  ASSERT_EQ(handle.Status(), LoadStatus::Succeeded) << handle.error();
  const SampleMinigameConfig& config = *handle.Result();
  EXPECT_EQ(config.name(), "LetterFind");
  EXPECT_TRUE(config.randomLevel);
  EXPECT_EQ(config.mood, testing::SampleMood::Sleepy);
  // The keys and values pair up as a=1, b=2, a=3. The third pair meets a key that is there already
  // and is dropped, so a stays 1 and the map has two entries.
  EXPECT_EQ(config.scores, (std::map<std::string, int>{{"a", 1}, {"b", 2}})) << "first key wins";
  ASSERT_EQ(config.levelsReferences.size(), 3u);
  EXPECT_EQ(config.levelsReferences[1].address(), "levels/two");
  // The null in the list keeps its place as a reference without a valid key, which is why the size
  // above is 3.
  EXPECT_FALSE(config.levelsReferences[2].RuntimeKeyIsValid());
  EXPECT_FALSE(Assets::IsLoaded("levels/two")) << "a reference by address loads nothing";
  ASSERT_TRUE(config.firstLevel);
  EXPECT_EQ(config.firstLevel->number, 1);
  EXPECT_EQ(Assets::LoadCount("levels/one"), 1) << "held by the configuration";

  // Copied out while the configuration lives: `config` is a plain reference into the asset and
  // must not be read once the unload below has run.
  const Ref<SampleLevelConfig> level = config.firstLevel;
  // Only the configuration is released by hand. The count on 'levels/one' is the configuration's
  // own and is given back as it unloads, so a single UnloadUnused() takes both.
  Assets::Release(handle);
  Assets::UnloadUnused();
  Step();
  EXPECT_FALSE(Assets::IsLoaded("configs/find"));
  EXPECT_FALSE(level) << "its dependency went with it";
}

TEST_F(AssetsTest, AMissingDependencyFailsTheLoadThatNeedsItWithTheAddress) {
  content.Entry("configs/find", "configs/find.asset.json", "Config",
                R"({"type": "Sample.MinigameConfig",
                    "fields": {"firstLevel": {"$asset": "levels/missing"}}})");
  AddLevel("levels/one", 1);
  // These two configurations name each other. Neither could ever be finished first, so the load
  // has to end in an error instead of waiting.
  content.Entry(
      "configs/loop", "configs/loop.asset.json", "Config",
      R"({"type": "Sample.MinigameConfig", "fields": {"firstLevel": {"$asset": "configs/back"}}})");
  content.Entry(
      "configs/back", "configs/back.asset.json", "Config",
      R"({"type": "Sample.MinigameConfig", "fields": {"firstLevel": {"$asset": "configs/loop"}}})");
  ASSERT_TRUE(content.Open());

  auto handle = Assets::LoadAssetAsync("configs/find");
  Step();
  EXPECT_EQ(handle.Status(), LoadStatus::Failed);
  // The error starts with the file that holds the ref, followed by the address that was not found,
  // so both ends of the broken link can be seen.
  EXPECT_NE(handle.error().find("configs/find.asset.json: No asset at address 'levels/missing'"),
            std::string::npos)
      << handle.error();

  auto loop = Assets::LoadAssetAsync("configs/loop");
  Step();
  EXPECT_EQ(loop.Status(), LoadStatus::Failed);
  EXPECT_NE(loop.error().find("refers back to"), std::string::npos) << loop.error();
  // Nothing stays loaded after either failure, including the two members of the loop.
  EXPECT_EQ(Assets::loadedCount(), 0u);
}

// Loads driven at once (latency 0, resources) finish inside the call whatever their
// dependencies are: loaded already, at no address at all, or failing in turn.
TEST_F(AssetsTest, LoadsDrivenAtOnceFinishInsideTheCallWhateverTheirDependenciesAre) {
  AddLevel("levels/one", 1);
  constexpr const char* kUsesOne =
      R"({"type": "Sample.MinigameConfig", "fields": {"firstLevel": {"$asset": "levels/one"}}})";
  constexpr const char* kUsesMissing =
      R"({"type": "Sample.MinigameConfig", "fields": {"firstLevel": {"$asset": "levels/lost"}}})";
  content.Entry("configs/uses", "configs/uses.asset.json", "Config", kUsesOne);
  content.Entry("configs/lost", "configs/lost.asset.json", "Config", kUsesMissing);
  // The failure lies two steps down: usesLost needs lost, which needs 'levels/lost', an address
  // without an entry.
  content.Entry(
      "configs/usesLost", "configs/usesLost.asset.json", "Config",
      R"({"type": "Sample.MinigameConfig", "fields": {"firstLevel": {"$asset": "configs/lost"}}})");
  // The same JSON again as plain files under resources/, which Resources finds by name and without
  // a catalog entry.
  content.File("resources/Uses.asset.json", kUsesOne);
  content.File("resources/Lost.asset.json", kUsesMissing);
  ASSERT_TRUE(content.Open());
  auto level = Assets::LoadAssetAsync<SampleLevelConfig>("levels/one");
  // Loaded before the latency changes, so the configurations below find their dependency finished
  // and held.
  Step();
  ASSERT_TRUE(level.Result());

  // From here on no Step() is called: every handle must be done when LoadAssetAsync returns.
  Assets::SetLoadLatencyFrames(0);
  auto uses = Assets::LoadAssetAsync<SampleMinigameConfig>("configs/uses");
  ASSERT_TRUE(uses.IsDone());
  ASSERT_EQ(uses.Status(), LoadStatus::Succeeded) << uses.error();
  EXPECT_EQ(uses.Result()->firstLevel, level.Result()) << "the asset loaded already";
  auto lost = Assets::LoadAssetAsync("configs/lost");
  ASSERT_TRUE(lost.IsDone());
  EXPECT_EQ(lost.Status(), LoadStatus::Failed);
  EXPECT_NE(lost.error().find("configs/lost.asset.json: No asset at address 'levels/lost'"),
            std::string::npos)
      << lost.error();
  // The failing dependency's record goes while the load that drives it still looks at it.
  auto usesLost = Assets::LoadAssetAsync("configs/usesLost");
  ASSERT_TRUE(usesLost.IsDone());
  EXPECT_EQ(usesLost.Status(), LoadStatus::Failed);
  EXPECT_NE(usesLost.error().find("No asset at address 'levels/lost'"), std::string::npos)
      << usesLost.error();
  // The resource loads below finish inside the call although the latency is 1 again.
  Assets::SetLoadLatencyFrames(1);

  const Ref<SampleMinigameConfig> resource = Resources::Load<SampleMinigameConfig>("Uses");
  ASSERT_TRUE(resource);
  EXPECT_EQ(resource->firstLevel, level.Result());
  // Resources::Load returns no handle to carry an error, so the caller gets an empty ref and the
  // reason goes to the log.
  EXPECT_FALSE(Resources::Load("Lost"));
  EXPECT_TRUE(
      HasError("Resources: 'Lost' cannot be loaded: resources/Lost.asset.json: No asset "
               "at address 'levels/lost'"));
  // Releasing something that is not loaded logs a warning, so any warning here would point to a
  // failing load that returned a dependency it no longer held.
  EXPECT_FALSE(logs().Contains(LogLevel::Warning, "")) << "nothing is given back twice";
}

TEST_F(AssetsTest, FilesReadOnWorkerThreadsCompleteOnTheMainThread) {
  AddLevel("levels/one", 1);
  ASSERT_TRUE(content.Open());
  Workers::SetMode(WorkerMode::Threaded);
  auto handle = Assets::LoadAssetAsync<SampleLevelConfig>("levels/one");
  EXPECT_FALSE(handle.IsDone());
  // Waits by the clock and not by a number of frames, since frames can pass faster than a worker
  // thread reads the file.
  ASSERT_TRUE(StepUntilRealtime([&] { return handle.IsDone(); }));
  EXPECT_EQ(handle.Result()->number, 1);
  Workers::Shutdown();
  // The mode is static and outlasts this test, so it is put back for the tests that expect a load
  // to finish within a Step().
  Workers::SetMode(WorkerMode::Inline);
}

TEST_F(AssetsTest, ContentThatCannotBeOpenedIsLoggedAndFallsBack) {
  content.File("project.json", R"({"buildScenes": ["../outside.scene.json"]})");
  content.File("catalog.json", "[]");
  // Both files are bad and both errors are expected from this one call: a refused project.json
  // does not keep catalog.json from being read.
  EXPECT_FALSE(Assets::OpenContent(content.root()));
  EXPECT_TRUE(HasError("project.json: buildScenes: '../outside.scene.json' leaves the content"));
  EXPECT_TRUE(HasError("catalog.json: expected an object of addresses"));
  EXPECT_TRUE(Assets::projectSettings().buildScenes.empty());
  EXPECT_EQ(Assets::catalog().size(), 0u);

  content.File("project.json",
               R"({"buildScenes": ["a.scene.json"], "time": {"targetFrameRate": 30}})");
  // An absolute path is refused just as a path with ".." is. This time project.json is good, so
  // the call still returns false but the project's settings are kept.
  content.File("catalog.json", R"({"x": {"file": "/etc/passwd", "type": "Text"}})");
  EXPECT_FALSE(Assets::OpenContent(content.root()));
  EXPECT_TRUE(HasError("catalog.json: x.file: '/etc/passwd' leaves the content folder"));
  EXPECT_EQ(Assets::projectSettings().buildScenes, std::vector<std::string>{"a.scene.json"});
  EXPECT_EQ(Assets::projectSettings().time.targetFrameRate, 30);
}

TEST_F(AssetsTest, TimeStepsOutsideTheirRangeAreRefusedNamingTheField) {
  content.File("catalog.json", "{}");
  struct Case {
    const char* time;
    const char* error;
  };
  // The two delta times are tried below and above their ranges. The number in the message is
  // printed anew, so 1e-9 in the file reads 1e-09 in the error.
  for (const Case& c :
       {Case{R"({"fixedDeltaTime": 1e-9})", "project.json: time.fixedDeltaTime: 1e-09 is outside"},
        Case{R"({"fixedDeltaTime": 2})", "project.json: time.fixedDeltaTime: 2 is outside"},
        Case{R"({"maxDeltaTime": 0})", "project.json: time.maxDeltaTime: 0 is outside"},
        Case{R"({"maxDeltaTime": 1e30})", "project.json: time.maxDeltaTime: 1e+30 is outside"},
        Case{R"({"targetFrameRate": -5})", "project.json: time.targetFrameRate"}}) {
    SCOPED_TRACE(c.time);
    // Only project.json changes between rounds; the catalog is valid, so a false result must come
    // from the time settings.
    content.File("project.json", std::string(R"({"time": )") + c.time + "}");
    EXPECT_FALSE(Assets::OpenContent(content.root()));
    // The log is not cleared between rounds, but each case looks for a text of its own, so an
    // earlier error cannot stand in for it.
    EXPECT_TRUE(HasError(c.error));
    EXPECT_FLOAT_EQ(static_cast<float>(Time::fixedDeltaTime()), TimeSettings{}.fixedDeltaTime)
        << "the defaults are used";
    EXPECT_FLOAT_EQ(static_cast<float>(Time::maxDeltaTime()), TimeSettings{}.maxDeltaTime);
  }
  // Both values lie inside their ranges, and the refused files before do not hinder this one from
  // taking effect.
  content.File("project.json", R"({"time": {"fixedDeltaTime": 0.001, "maxDeltaTime": 1}})");
  EXPECT_TRUE(Assets::OpenContent(content.root()));
  EXPECT_FLOAT_EQ(static_cast<float>(Time::fixedDeltaTime()), 0.001f);
}

}  // namespace
}  // namespace engine::assets_test
