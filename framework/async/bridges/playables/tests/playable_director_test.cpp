/*
 * Checks that the promise of PlayAsync ends with the playback, by stepping frames, and that a
 * stopped source reports repeated stops, by stopping the director by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/playables/playable_director.h"
#include "framework/async/bridges/playables/playable_director_extension.h"
#include "framework/async/testing/planner_test.h"

namespace Zarn::Core::Asyncs {
namespace {

using AwaitableSourcesTest = testing::PlannerTest;

TEST_F(AwaitableSourcesTest, PlayAsyncCompletesWhenPlaybackStops) {
  auto& director = engine::SceneObject::Create("timeline").AddComponent<engine::PlayableDirector>();
  director.SetDuration(0.25);
  const Promise<> played = PlayableDirectorExtension::PlayAsync(director);
  EXPECT_EQ(director.state(), engine::PlayState::Playing);
  // The 0.25 second playback must still run after 14 steps and be over after 16 in all.
  Step(14);
  EXPECT_FALSE(played.IsCompleted());
  Step(2);
  EXPECT_TRUE(played.IsCompleted());

  // The stopped source completes its promise on every stop.
  const PlayableDirectorStoppedPromiseSource source(director);
  int completions = 0;
  source.promise().finish() += engine::Lambda([&completions](Promise<>) { ++completions; });
  // The handler stays attached, and the second stop finishes the same promise again, hence a count
  // of 2.
  director.Play();
  director.Stop();
  director.Play();
  director.Stop();
  EXPECT_EQ(completions, 2);
}

}  // namespace
}  // namespace Zarn::Core::Asyncs
