// The assets controller: one load per reference whoever asks, completions for every caller, no
// count of owners, and unloads of unused assets at most once per release interval.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "assets_fixture.h"
#include "engine/assets/asset_reference.h"
#include "engine/assets/assets.h"
#include "engine/core/time.h"
#include "framework/async/promise.h"
#include "shell/assets/assets_controller.h"

namespace TuffinWickley::Controllers::Assets {
namespace {

using engine::AssetReference;
using Zarn::Core::Asyncs::Promise;

class AssetsControllerTest : public Shell::testing::AssetsFixture {};

// Three separate reference objects share one address, so the test shows that requests are joined
// by address and not by the identity of the reference object.
TEST_F(AssetsControllerTest, EveryCallerOfOneReferenceIsAnsweredByOneLoad) {
  AssetsController& controller = Start();
  AssetReference reference(Sound("wave"));
  AssetReference sameAddress(Sound("wave"));  // another holder's reference
  AssetReference later(Sound("wave"));

  int handled = 0;
  // This first request starts the load, and its callback is the one that is expected to run.
  controller.LoadAsset(reference, [&](const AssetReference& loaded) {
    ++handled;
    EXPECT_TRUE(loaded.Asset());
  });
  const Promise<AssetReference> during = controller.LoadAssetAsync(reference);
  const Promise<AssetReference> other = controller.LoadAssetAsync(sameAddress);
  // A callback passed while the load is already running is dropped: handled ends at 1, not 2. A
  // caller that must hear of the end uses the promise form.
  controller.LoadAsset(sameAddress, [&](const AssetReference&) { ++handled; });
  // Four requests have been made by now, yet one entry is pending.
  EXPECT_EQ(controller.assetsToLoad().size(), 1u);
  EXPECT_FALSE(controller.IsAssetLoaded(reference)) << "still loading";
  EXPECT_FALSE(during.IsCompleted());

  // Asserted rather than expected, because the checks below read results that exist once the load
  // has ended.
  ASSERT_TRUE(StepUntil([&] { return during.IsCompleted(); }));
  EXPECT_TRUE(other.IsCompleted()) << "joined the running load";
  EXPECT_EQ(handled, 1) << "the callback form starts nothing more and calls nobody else";
  EXPECT_EQ(engine::Assets::LoadCount(Sound("wave")), 1);
  EXPECT_EQ(Logged("[AssetsController] Asset wave loaded."), 1u);
  EXPECT_TRUE(controller.IsAssetLoaded(sameAddress));
  ASSERT_TRUE(sameAddress.Asset()) << "the other holder reads the one load";
  // Comparing pointers proves that both holders see the same object, where equal names could still
  // come from two loads.
  EXPECT_EQ(sameAddress.Asset().get(), reference.Asset().get());
  EXPECT_EQ(other.GetAwaiter().GetResult().Asset().get(), reference.Asset().get());

  // This reference has not been passed to the controller before, so its asset can come only from
  // the load already kept for the address.
  const Promise<AssetReference> after = controller.LoadAssetAsync(later);
  EXPECT_TRUE(after.IsCompleted()) << "a loaded reference completes at once";
  EXPECT_EQ(later.Asset().get(), reference.Asset().get());
  controller.LoadAsset(later, [&](const AssetReference&) { ++handled; });
  // A few extra frames give a deferred callback the chance to run before the count is checked
  // again.
  Step(3);
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(engine::Assets::LoadCount(Sound("wave")), 1);
  EXPECT_EQ(controller.loadedAssets().size(), 1u);

  // An empty reference gets a completed promise and leaves no record behind, so the count of
  // loaded assets stays at 1.
  AssetReference none;
  EXPECT_TRUE(controller.LoadAssetAsync(none).IsCompleted()) << "nothing to load";
  EXPECT_EQ(controller.loadedAssets().size(), 1u);
  EXPECT_FALSE(logs().Contains(engine::LogLevel::Error, ""));
}

// A failed load still ends: the callback runs and the promise completes, both with a reference
// that has no asset. Callers therefore have to check Asset() and not completion alone.
TEST_F(AssetsControllerTest, AFailedLoadLogsNoLoadedLineAndStillAnswers) {
  AssetsController& controller = Start();
  AssetReference missing("sounds/missing");
  int handled = 0;
  controller.LoadAsset(missing, [&](const AssetReference& loaded) {
    ++handled;
    EXPECT_FALSE(loaded.Asset());
  });
  const Promise<AssetReference> joined = controller.LoadAssetAsync(missing);
  ASSERT_TRUE(StepUntil([&] { return joined.IsCompleted(); }));
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(Logged("loaded."), 0u);
  EXPECT_FALSE(controller.IsAssetLoaded(missing));
  // A failed entry moves from assetsToLoad to loadedAssets like any other, so being listed there
  // does not mean being loaded; IsAssetLoaded tells the two apart.
  ASSERT_EQ(controller.loadedAssets().size(), 1u) << "kept, without an asset";
  EXPECT_TRUE(controller.assetsToLoad().empty());

  // Releasing an entry without an asset logs nothing and asks for no unload, so it does not use up
  // the release interval either.
  controller.ReleaseAsset(missing);
  EXPECT_EQ(Logged("released."), 0u);
  EXPECT_EQ(engine::Assets::unloadUnusedCount(), 0);

  // The handle is copied before the retry, because the reference takes a new one and the old error
  // could no longer be compared with it.
  const engine::LoadHandle<engine::Object> failed = missing.OperationHandle();
  EXPECT_NE(failed.error().find("No asset at address 'sounds/missing'"), std::string::npos);
  const Promise<AssetReference> again = controller.LoadAssetAsync(missing);
  ASSERT_TRUE(StepUntil([&] { return again.IsCompleted(); }));
  // Unequal handles show that the second request did not just return the failed result.
  EXPECT_FALSE(missing.OperationHandle() == failed) << "tried again with a load of its own";
  EXPECT_TRUE(missing.IsDone());
  EXPECT_FALSE(logs().Contains(engine::LogLevel::Error, ""));
}

// Both references rest on one load, and a single release through either of them ends it for both.
TEST_F(AssetsControllerTest, TheFirstReleaseFreesTheAssetForEveryHolder) {
  AssetsController& controller = Start();
  AssetReference first(Sound("hello_en"));
  AssetReference second(Sound("hello_en"));
  const Promise<AssetReference> one = controller.LoadAssetAsync(first);
  ASSERT_TRUE(StepUntil([&] { return one.IsCompleted(); }));
  EXPECT_TRUE(controller.LoadAssetAsync(second).IsCompleted());

  // Released through the reference that did not start the load, to show that the starter has no
  // special claim.
  controller.ReleaseAsset(second);
  EXPECT_EQ(Logged("[AssetsController] Asset hello_en released."), 1u);
  EXPECT_FALSE(controller.IsAssetLoaded(first));
  EXPECT_FALSE(first.Asset()) << "no count of owners";
  // With owners counted, one of two releases would leave 1 here.
  EXPECT_EQ(engine::Assets::LoadCount(Sound("hello_en")), 0);
  controller.ReleaseAsset(first);
  EXPECT_EQ(Logged("released."), 1u) << "nothing left to release";
  // The unload of unused assets takes effect with a frame, so the check comes after a step.
  Step();
  EXPECT_FALSE(engine::Assets::IsLoaded(Sound("hello_en"))) << "unloaded as unused";
}

// The releases fall at about 0, 0.2 and 0.5 seconds. The first unloads at once and starts the
// interval; the other two share the unload at about 1.0.
TEST_F(AssetsControllerTest, ABurstOfReleasesUnloadsOnceAtOnceAndOnceWhenTheIntervalEnds) {
  AssetsController& controller = Start();
  std::vector<AssetReference> references;
  for (const char* sound : kSounds) references.emplace_back(Sound(sound));
  for (AssetReference& reference : references) controller.LoadAssetAsync(reference);
  ASSERT_TRUE(StepUntil([&] { return controller.assetsToLoad().empty(); }));
  const auto unloads = [] { return engine::Assets::unloadUnusedCount(); };

  // Read just before the first release, since the interval is measured from there.
  const double start = engine::Time::time();
  controller.ReleaseAsset(references[0]);
  EXPECT_EQ(unloads(), 1) << "at once";
  StepSeconds(0.2);
  controller.ReleaseAsset(references[1]);
  // If each release restarted the interval, the second unload would come near 1.5 seconds instead
  // of 1.0, and the tolerance below would catch it.
  StepSeconds(0.3);
  controller.ReleaseAsset(references[2]);
  EXPECT_EQ(unloads(), 1) << "none within the interval";
  ASSERT_TRUE(StepUntil([&] { return unloads() == 2; }));
  EXPECT_NEAR(engine::Time::time() - start, 1.0, 2 * kFrameTime) << "the interval, in game time";
  // Longer than one more interval, so a repeating timer would show up as a third unload.
  StepSeconds(1.5);
  EXPECT_EQ(unloads(), 2) << "the timer does not start again by itself";

  controller.ReleaseAsset(references[3]);
  EXPECT_EQ(unloads(), 3) << "ready again";
  Step();
  EXPECT_FALSE(engine::Assets::IsLoaded(Sound(kSounds[0])));
  // The last sound was loaded but not released, so it has to survive all three unloads.
  EXPECT_TRUE(engine::Assets::IsLoaded(Sound(kSounds[4])));
}

TEST_F(AssetsControllerTest, TheReleaseTimerRunsOnGameTimeAndLoggingCanBeTurnedOff) {
  // Set before Start, which writes the project settings into the content and then opens it.
  project.assetsControllerFields = R"({"_showLog": false, "_releasingInterval": 0.5})";
  AssetsController& controller = Start();
  AssetReference first(Sound("bye_en"));
  AssetReference second(Sound("bye_ru"));
  controller.LoadAssetAsync(first);
  controller.LoadAssetAsync(second);
  ASSERT_TRUE(StepUntil([&] { return controller.assetsToLoad().empty(); }));
  controller.ReleaseAsset(first);
  controller.ReleaseAsset(second);
  // Of two releases in a row the first unloads at once and the second waits for the interval.
  EXPECT_EQ(engine::Assets::unloadUnusedCount(), 1);

  engine::Time::SetTimeScale(0.0f);
  // One second of frames is twice the 0.5 interval, so a timer on real time would have fired by
  // now.
  StepSeconds(1.0);
  EXPECT_EQ(engine::Assets::unloadUnusedCount(), 1) << "game time stands still";
  engine::Time::SetTimeScale(1.0f);
  // Slightly more than the whole interval, because none of it passed while the time scale was 0.
  StepSeconds(0.55);
  EXPECT_EQ(engine::Assets::unloadUnusedCount(), 2);
  EXPECT_EQ(Logged("[AssetsController]"), 0u);
}

}  // namespace
}  // namespace TuffinWickley::Controllers::Assets
