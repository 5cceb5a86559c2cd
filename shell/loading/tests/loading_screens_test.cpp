// The loading screens, driven by the game's screen and creature controllers: a show and a hide
// with or without their sounds, the progress screen's reveal of its creatures, and the looped
// screen's cycle.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/di/container.h"
#include "engine/di/scopes.h"
#include "framework/async/promise.h"
#include "shell/loading/loading_screen.h"
#include "shell/loading/looped_loading_screen.h"
#include "shell/loading/progressored_loading_screen.h"
#include "shell/testing/game_animations.h"
#include "shell/testing/project_content.h"
#include "shell/testing/shell_test_engine.h"

namespace TuffinWickley::UI::Loading {
namespace {

using Shell::testing::PlayingSounds;
using Zarn::Core::Asyncs::Promise;

// Writes a small content folder with sounds and screen templates, then instantiates one screen per
// Make and steps the engine's frames by hand. The animator controllers are copied from the game's
// content, so the trigger and state names used by the screens are tested against the real ones.
class LoadingScreensTest : public Shell::testing::ShellTestEngine {
 protected:
  void SetUp() override {
    ShellTestEngine::SetUp();
    project.WriteTo(content);
    Shell::testing::CopyGameController(content, TUFFIN_GAME_CONTENT, "ui/loading/ScreenController");
    Shell::testing::CopyGameController(content, TUFFIN_GAME_CONTENT, "ui/loading/MorphController");
    // Each clip lasts 0.1 seconds, short enough to have ended before a later check lists the
    // sounds playing.
    for (const char* sound : {"in", "out", "pop", "bye"}) {
      const std::string name(sound);
      content.Entry("clips/" + name, "clips/" + name + ".clip.json", "AudioClip",
                    R"({"length": 0.1})");
      content.Entry("sounds/" + name, "sounds/" + name + ".asset.json", "Config",
                    R"({"type": "Zarn.Audio.AudioConfig", "fields": {"clip": {"$asset": "clips/)" +
                        name + "\"}}}");
    }
    Screen("default", "LoadingScreen",
           R"("showingAudioConfig": {"$asset": "sounds/in"},
              "hidingAudioConfig": {"$asset": "sounds/out"}, "hidingInterval": 0.5)",
           0);
    // Names no sounds, so its audio references stay null and PlaySound returns early; the zero
    // interval leaves just the hide animation to wait for.
    Screen("silent", "LoadingScreen", R"("hidingInterval": 0)", 0);
    Screen("progress", "ProgressoredLoadingScreen", R"("type": 1, "_animationDuration": 0.25)", 3);
    // Has no creatures, the case in which UpdateView must return before starting a routine.
    Screen("bare_progress", "ProgressoredLoadingScreen", R"("type": 1)", 0);
    Screen("looped", "LoopedLoadingScreen", R"("type": 7, "_showingInterval": 0.3)", 3);
    ASSERT_TRUE(content.Open());
  }

  // A screen template with its curtain and `views` creatures.
  void Screen(const std::string& name, const std::string& type, const std::string& fields,
              int views) {
    // Each creature's text opens with a comma because it follows the curtain in the children
    // array; with no views the array holds the curtain alone. The animator sits on the same object
    // as the MorphicView, where Initialize looks for it.
    std::string morphs;
    for (int i = 0; i < views; ++i) {
      morphs += R"(, {"name": "Morph)" + std::to_string(i) + R"(", "components": [
          {"type": "Engine.Animator", "fields": {"controller": {"$asset": "ui/loading/MorphController"}}},
          {"type": "TuffinWickley.UI.Loading.MorphicView", "fields": {
             "_showingAudioConfigs": [{"$asset": "sounds/pop"}],
             "_hidingAudioConfigs": [{"$asset": "sounds/bye"}]}}],
        "children": [{"name": "Body", "active": false}]})";
    }
    content.Entry("screens/" + name, "screens/" + name + ".prefab.json", "Template",
                  R"({"objects": [{"name": ")" + name + R"(", "components": [
          {"type": "Engine.Animator", "fields": {"controller": {"$asset": "ui/loading/ScreenController"}}},
          {"type": "TuffinWickley.UI.Loading.)" +
                      type + R"(", "fields": {)" + fields + R"(}}],
        "children": [{"name": "Curtain", "active": false})" +
                      morphs + "]}]}");
  }

  // Loads the template, gives the load a frame to finish, and instantiates it through the project
  // container, so that the screen's Inject can receive its audio controller.
  template <class T>
  T& Make(const std::string& name) {
    auto load = engine::Assets::LoadAssetAsync<engine::SceneObject>("screens/" + name);
    Step();
    EXPECT_TRUE(load.Result()) << load.error();
    engine::SceneObject& made =
        engine::Injection::ProjectContainer().InstantiateTemplate(*load.Result());
    Step();
    return *made.GetComponent<T>();
  }

  // The curtain is inactive in the template, so an active one shows that the animator has really
  // played, not just that a flag was set.
  static bool CurtainUp(const LoadingScreen& screen) {
    return screen.transform().Find("Curtain")->sceneObject().activeSelf();
  }

  // Which creatures are showing, as "100" for the first of three.
  template <class Screen>
  static std::string Shown(const Screen& screen) {
    // One digit per creature in hierarchy order, read from the flag of each view and not from its
    // animation.
    std::string shown;
    for (const auto& view : screen.morphicViews()) shown += view->IsShowed() ? '1' : '0';
    return shown;
  }

  Shell::testing::ProjectContent project;
  engine::testing::ContentFolder content;
};

TEST_F(LoadingScreensTest, AScreenShowsAndHidesWithItsSoundsOrSilently) {
  struct Case {
    const char* screen;
    std::vector<std::string> showing, hiding;
  };
  // Both cases go through the same steps; an empty list expects that no sound at all is playing.
  for (const Case& c : {Case{"default", {"in"}, {"out"}}, Case{"silent", {}, {}}}) {
    SCOPED_TRACE(c.screen);
    LoadingScreen& screen = Make<LoadingScreen>(c.screen);
    // The promise is kept so that completion can be polled frame by frame while the test goes on
    // stepping.
    const Promise<> shown = screen.Show();
    Step();
    EXPECT_EQ(PlayingSounds(), c.showing);
    // The trigger moves the animator on in this frame; the show clip's curves draw from the next.
    ASSERT_TRUE(StepUntil([&] { return CurtainUp(screen); }, 2));
    EXPECT_FALSE(screen.IsShowed()) << "not before the show state has finished";
    ASSERT_TRUE(StepUntil([&] { return shown.IsCompleted(); }, 60));
    EXPECT_TRUE(screen.IsShowed());
    EXPECT_FALSE(screen.IsAnimating()) << "the base screen never animates its progress";
    // Longer than the 0.1 second clip, so the showing sound is over and cannot appear among the
    // hiding sounds checked below.
    StepSeconds(0.2);

    const double before = engine::Time::time();
    const Promise<> hidden = screen.Hide();
    EXPECT_FALSE(screen.IsShowed()) << "from the start of the hide";
    Step();
    EXPECT_EQ(PlayingSounds(), c.hiding);
    ASSERT_TRUE(StepUntil([&] { return hidden.IsCompleted(); }, 120));
    // For the default screen at least 0.5 + 0.3 = 0.8 seconds, for the silent one 0 + 0.3; the
    // tiny margin absorbs rounding.
    EXPECT_GE(engine::Time::time() - before, screen.hidingInterval + 0.3 - 1e-6)
        << "the pause, then the whole hide clip";
    EXPECT_FALSE(CurtainUp(screen));
  }
}

// Follows one reveal through its whole life: started with nothing to show, woken by a report,
// given a new target while running, and ended after the last creature's time.
TEST_F(LoadingScreensTest, TheProgressScreenRevealsOneCreaturePerDurationAndOneRevealAtATime) {
  ProgressoredLoadingScreen& screen = Make<ProgressoredLoadingScreen>("progress");
  // 0.01 / (100 x 3) is the same as 0.0001 / 3.
  EXPECT_FLOAT_EQ(screen.ProgressStep(), 0.0001f / 3);
  screen.Show();
  screen.UpdateView(0.0f);  // asks for no creature yet
  EXPECT_TRUE(screen.IsAnimating());
  // Two animation durations pass, enough for creatures to appear if the reveal did not wait at
  // target -1.
  StepSeconds(0.5);
  EXPECT_EQ(Shown(screen), "000");
  EXPECT_TRUE(screen.IsAnimating()) << "waits for the progress to move";

  // The first reveal is still waiting for its target to change, so this report wakes it and the
  // first creature appears without a further duration of waiting.
  screen.UpdateView(0.3f);  // far past the last creature
  Step(2);
  EXPECT_EQ(Shown(screen), "100");
  EXPECT_EQ(PlayingSounds(), std::vector<std::string>{"pop"});
  StepSeconds(0.25);
  EXPECT_EQ(Shown(screen), "110");
  // Progress 1 sets another target beyond the last creature; the running reveal keeps its index
  // and its current wait.
  screen.LoadingCompleted();  // a second report only raises the target
  Step();
  EXPECT_EQ(Shown(screen), "110") << "no second reveal starts over";
  StepSeconds(0.25);
  EXPECT_EQ(Shown(screen), "111");
  EXPECT_TRUE(screen.IsAnimating()) << "the last creature has its time too";
  // Slightly more than the 0.25 second duration, so the final wait is surely over.
  StepSeconds(0.26);
  EXPECT_FALSE(screen.IsAnimating());

  screen.Hide();
  // Checked without a step in between: Hide clears the creatures before it returns, while the base
  // hide is still running.
  EXPECT_EQ(Shown(screen), "000");
  EXPECT_FALSE(screen.IsShowed());
}

// A reveal started here would index an empty list, and IsAnimating left true would keep the screen
// from being hidden.
TEST_F(LoadingScreensTest, AProgressScreenWithoutCreaturesNeverHoldsTheLoad) {
  ProgressoredLoadingScreen& screen = Make<ProgressoredLoadingScreen>("bare_progress");
  screen.UpdateView(0.5f);
  screen.LoadingCompleted();
  EXPECT_FALSE(screen.IsAnimating());
  StepSeconds(0.5);
  EXPECT_FALSE(screen.IsAnimating());
}

// Records the order and the timing of the changes, so a skipped creature, a second cycle running
// alongside or a late start would all show up.
TEST_F(LoadingScreensTest, TheLoopedScreenShowsThenHidesItsCreaturesInTurnAndRestartsOnShow) {
  LoopedLoadingScreen& screen = Make<LoopedLoadingScreen>("looped");
  // Every change of the creatures with the time it came at, for two shows.
  std::vector<std::string> changes;
  std::vector<double> times;
  // Steps for the given game time and notes a change just when the string differs from the
  // previous frame; times are therefore exact to one frame.
  auto watch = [&](double seconds) {
    std::string last = Shown(screen);
    const double start = engine::Time::time();
    while (engine::Time::time() - start < seconds) {
      Step();
      if (Shown(screen) != last) {
        last = Shown(screen);
        changes.push_back(last);
        times.push_back(engine::Time::time());
      }
    }
  };
  double shownAt = engine::Time::time();
  screen.Show();
  // Changes fall at 0.3, 0.6 and so on to 2.1 seconds, seven in all: three appear, three
  // disappear, and the first appears again.
  watch(2.2);
  EXPECT_EQ(changes, (std::vector<std::string>{"100", "110", "111", "011", "001", "000", "100"}));
  ASSERT_FALSE(times.empty());
  // The tolerance is one and a half frames at 60 frames a second, as a callback can run only on a
  // frame.
  EXPECT_NEAR(times[0] - shownAt, 0.3, 1.5 / 60) << "the first change after one interval";
  for (std::size_t i = 1; i < times.size(); ++i) {
    EXPECT_NEAR(times[i] - times[i - 1], 0.3, 1.5 / 60) << i;
  }

  // Comes in the middle of an appearing pass, with the first creature shown, so the restart below
  // depends on Hide resetting the position.
  screen.Hide();
  EXPECT_EQ(Shown(screen), "000") << "every creature hides with the screen";
  changes.clear();
  times.clear();
  watch(1.0);
  EXPECT_TRUE(changes.empty()) << "the cycle stopped";

  shownAt = engine::Time::time();
  screen.Show();
  // Room for two intervals, 0.3 and 0.6, but not for a third at 0.9.
  watch(0.65);
  EXPECT_EQ(changes, (std::vector<std::string>{"100", "110"})) << "from the first creature again";
  ASSERT_FALSE(times.empty());
  EXPECT_NEAR(times[0] - shownAt, 0.3, 1.5 / 60);
}

}  // namespace
}  // namespace TuffinWickley::UI::Loading
