/*
 * Steps a director through its timeline and counts its `stopped` events, both when playback runs
 * out and when it is stopped by hand.
 */
#include <gtest/gtest.h>

#include "engine/core/event/delegate.h"
#include "engine/core/scene_object.h"
#include "engine/playables/playable_director.h"
#include "engine/testing/test_engine.h"

namespace engine {
namespace {

using PlayableDirectorTest = testing::TestEngine;

TEST_F(PlayableDirectorTest, PlaybackStopsAtTheEndAndRaisesStoppedEachTime) {
  PlayableDirector& director = SceneObject::Create("director").AddComponent<PlayableDirector>();
  director.SetDuration(0.5);
  int stops = 0;
  director.stopped() += Lambda([&stops, &director](PlayableDirector& sender) {
    EXPECT_EQ(&sender, &director);
    ++stops;
  });

  director.Play();
  // The 0.5 seconds must end after step 29 and by step 31, which leaves room for rounding in the
  // summed frame times.
  Step(29);
  EXPECT_EQ(director.state(), PlayState::Playing);
  EXPECT_EQ(stops, 0);
  Step(2);
  EXPECT_EQ(director.state(), PlayState::Paused);
  EXPECT_EQ(stops, 1);

  director.Play();
  director.Stop();
  director.Stop();  // not playing: nothing to stop
  EXPECT_EQ(stops, 2);
}

}  // namespace
}  // namespace engine
