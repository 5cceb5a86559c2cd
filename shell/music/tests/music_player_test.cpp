// The music player heard through the project context's sound player, with sounds on and off.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/scene/scene_manager.h"
#include "shell/music/music_player.h"
#include "shell/records/settings_data.h"
#include "shell/saves/saves_controller_base.h"
#include "shell/scenes/loading_controller_base.h"
#include "shell/testing/game_animations.h"
#include "shell/testing/project_content.h"
#include "shell/testing/shell_test_engine.h"

namespace TuffinWickley::Controllers {
namespace {

using Shell::testing::PlayingSounds;
using Sounds = std::vector<std::string>;

// The Menu scene holds two players, one with a looping tune and one without music; the Empty scene
// has none, so loading it takes both away.
class MusicPlayerTest : public Shell::testing::ShellTestEngine {
 protected:
  void SetUp() override {
    ShellTestEngine::SetUp();
    project.WriteTo(content);
    content.Entry("clips/tune", "clips/tune.clip.json", "AudioClip", R"({"length": 30})");
    content.Entry("sounds/tune", "sounds/tune.asset.json", "Config",
                  R"({"type": "Zarn.Audio.AudioConfig",
                      "fields": {"clip": {"$asset": "clips/tune"}, "isLoop": true}})");
    content.File("scenes/Menu.scene.json", R"({"objects": [
        {"name": "Music", "components": [{"type": "TuffinWickley.Controllers.MusicPlayer",
                                          "fields": {"_music": {"$asset": "sounds/tune"}}}]},
        {"name": "Quiet", "components": [{"type": "TuffinWickley.Controllers.MusicPlayer"}]}]})");
    content.File("scenes/Empty.scene.json", R"({"objects": []})");
    ASSERT_TRUE(content.Open());
  }

  void LoadScene(const char* name) {
    engine::SceneManager::LoadScene(std::string("scenes/") + name + ".scene.json");
    // The steps let the requested scene come in, so callers find its objects enabled and started.
    Step(2);
  }
  static LoadingControllerBase& Loading() {
    return *FindObject("LoadingController")->GetComponent<LoadingControllerBase>();
  }
  // Writes straight into the live settings and tells no player, so a tune already playing goes on.
  static void SetSounds(bool enabled) {
    FindObject("SavesController")
        ->GetComponent<SavesControllerBase>()
        ->GetSettingsData()
        .enableSounds = enabled;
  }
  // Needs the Menu scene loaded, as the object found is not checked for null.
  static MusicPlayer& Player() { return *FindObject("Music")->GetComponent<MusicPlayer>(); }

  Shell::testing::ProjectContent project;
  engine::testing::ContentFolder content;
};

TEST_F(MusicPlayerTest, TheMusicFollowsThePlayersObjectAndStopsAsALoadStartsWhileSoundsAreOn) {
  struct Case {
    const char* name;
    bool soundsWhenEnabled, soundsWhenLoading;
    Sounds playing, afterLoadStarted;
  };
  // In the second case the tune starts with sounds on; they are off when the load starts, so the
  // handler skips Stop and "tune" is still playing until the object is deactivated.
  for (const Case& c : {Case{"on", true, true, {"tune"}, {}},
                        Case{"turned off while playing", true, false, {"tune"}, {"tune"}},
                        Case{"off", false, false, {}, {}}}) {
    SCOPED_TRACE(c.name);
    // Leaving Menu first removes the last case's player, so the setting is in place before a new
    // one is enabled and reads it.
    LoadScene("Empty");
    SetSounds(c.soundsWhenEnabled);
    LoadScene("Menu");
    EXPECT_EQ(PlayingSounds(), c.playing) << "played when enabled";
    SetSounds(c.soundsWhenLoading);
    // Raised by hand, with no real change of scene, so the player is still there to be deactivated
    // below.
    Loading().OnSceneLoadingStarted.Invoke();
    Step();
    EXPECT_EQ(PlayingSounds(), c.afterLoadStarted);
    Player().SetActive(false);
    Step();
    EXPECT_EQ(PlayingSounds(), Sounds{}) << "a disabled player always stops its music";
  }
}

TEST_F(MusicPlayerTest, APlayerComesBackWithItsObjectAndLeavesTheLoadingControllerWithItsScene) {
  LoadScene("Empty");
  // Others may listen to the shared controller too, so the counts are compared with this starting
  // number.
  const std::size_t listeners = Loading().OnSceneLoadingStarted.Count();
  LoadScene("Menu");
  // Two more, as the player without music subscribes as well: Start does not look at the music.
  EXPECT_EQ(Loading().OnSceneLoadingStarted.Count(), listeners + 2);
  // Off and on again without a step between: Stop, then Play, must leave the tune playing exactly
  // once.
  Player().SetActive(false);
  Player().SetActive(true);
  Step();
  EXPECT_EQ(PlayingSounds(), Sounds{"tune"});
  LoadScene("Empty");
  EXPECT_EQ(PlayingSounds(), Sounds{}) << "disabled with its scene";
  // Both players took their handlers off in OnDestroy, the one that was switched off and on
  // included.
  EXPECT_EQ(Loading().OnSceneLoadingStarted.Count(), listeners);
}

}  // namespace
}  // namespace TuffinWickley::Controllers
