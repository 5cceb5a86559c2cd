// `tuffin --start-scene SCENE`: a development start plays the game's content from that scene,
// or ends with the reason and status 1 when it cannot.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "run_game.h"

namespace {

using tuffin::test::Outcome;
using tuffin::test::RunGame;

class StartSceneTest : public ::testing::Test {
 protected:
  StartSceneTest() {
    _folder = tuffin::test::MakeScratchFolder("tuffin-start");
  }
  ~StartSceneTest() override { std::filesystem::remove_all(_folder); }
  Outcome Run(const std::string& scene) {
    return RunGame(
        {"--frames", "120", "--data-root", (_folder / "saves").string(), "--start-scene", scene});
  }
  std::filesystem::path _folder;
};

TEST_F(StartSceneTest, TheRunPlaysInTheSceneAsked) {
  const Outcome outcome = Run("scenes/samples/Garden.scene.json");
  ASSERT_EQ(outcome.status, 0) << outcome.errors << outcome.output;
  EXPECT_NE(outcome.output.find("tuffin: ran 120 frames in scene Garden"), std::string::npos)
      << outcome.output;
  EXPECT_EQ(outcome.output.find("[Error]"), std::string::npos) << outcome.output;
  EXPECT_EQ(outcome.errors.find("[Error]"), std::string::npos) << outcome.errors;
}

// The game's content loads with the game's own types: a scene that names a type only the tests
// register cannot be started.
TEST_F(StartSceneTest, EveryGameSceneStartsWithTheGamesOwnTypes) {
  const std::filesystem::path content = TUFFIN_GAME_CONTENT;
  std::vector<std::string> scenes;
  for (const auto& file : std::filesystem::recursive_directory_iterator(content / "scenes")) {
    if (file.path().string().ends_with(".scene.json")) {
      scenes.push_back(file.path().lexically_relative(content).string());
    }
  }
  ASSERT_GE(scenes.size(), 4u);
  for (const std::string& scene : scenes) {
    SCOPED_TRACE(scene);
    const Outcome outcome = RunGame({"--frames", "30", "--data-root", (_folder / "saves").string(),
                                     "--start-scene", scene});
    EXPECT_EQ(outcome.status, 0) << outcome.errors << outcome.output;
    EXPECT_EQ(outcome.output.find("[Error]"), std::string::npos) << outcome.output;
    EXPECT_EQ(outcome.errors.find("[Error]"), std::string::npos) << outcome.errors;
  }
}

TEST_F(StartSceneTest, ASceneThatIsNotThereEndsTheRunWithTheReason) {
  const Outcome outcome = Run("scenes/Nowhere.scene.json");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_NE(outcome.errors.find("tuffin: cannot start in that scene:"), std::string::npos)
      << outcome.errors;
}

}  // namespace
