// The game's content folder (content/game): every entry of the shell's own folder (configs/)
// loads with the shell's types, and the project context it describes starts. The minigames'
// entries need their types; minigames/modules' test loads the whole catalog.

#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/di/container.h"
#include "engine/di/scopes.h"
#include "shell/composition/project_installer.h"
#include "shell/configs/scenes_config.h"
#include "shell/debugging/debugging_controller.h"
#include "shell/records/progress_data.h"
#include "shell/records/settings_data.h"
#include "shell/saves/saves_controller_base.h"
#include "shell/testing/shell_test_engine.h"

namespace TuffinWickley::Shell {
namespace {

class GameContentTest : public testing::ShellTestEngine {
 protected:
  void SetUp() override {
    ShellTestEngine::SetUp();
    ASSERT_TRUE(engine::Assets::OpenContent(TUFFIN_GAME_CONTENT));
  }
};

TEST_F(GameContentTest, EveryShellEntryLoads) {
  std::vector<engine::LoadHandle<engine::Object>> loads;
  for (const auto& [address, entry] : engine::Assets::catalog().entries()) {
    if (address.starts_with("configs/")) loads.push_back(engine::Assets::LoadAssetAsync(address));
  }
  ASSERT_GE(loads.size(), 6u);
  Step();
  for (const auto& load : loads) {
    EXPECT_EQ(load.Status(), engine::LoadStatus::Succeeded)
        << load.address() << ": " << load.error();
    engine::Assets::Release(load);
  }
  EXPECT_FALSE(logs().Contains(engine::LogLevel::Error, ""));
}

TEST_F(GameContentTest, TheProjectContextBindsAndStartsItsControllers) {
  engine::Container& project = engine::Injection::ProjectContainer();
  const auto& installer =
      *FindObject("ProjectContext")->GetComponent<Controllers::ProjectInstaller>();
  ASSERT_EQ(installer.controllers().size(), 2u);
  auto* debugging = project.TryResolve<Debugging::DebuggingController>();
  auto* saves = project.TryResolve<Controllers::SavesControllerBase>();
  ASSERT_NE(debugging, nullptr);
  ASSERT_NE(saves, nullptr);
  EXPECT_EQ(installer.controllers()[0].get(), debugging);
  EXPECT_EQ(installer.controllers()[1].get(), saves);
  EXPECT_NE(project.TryResolve<Configs::Common::ScenesConfig>(), nullptr);

  ASSERT_NE(Debugging::DebuggingController::debuggingConfig(), nullptr);
  EXPECT_FALSE(debugging->IsDebug()) << "a release build";
  EXPECT_FALSE(FindObject("DebugConsole")->activeSelf());
  EXPECT_TRUE(saves->GetSettingsData().enableSounds);
  EXPECT_TRUE(saves->GetProgressData().emptyCollectibleReceived);
  EXPECT_FALSE(logs().Contains(engine::LogLevel::Error, ""));
}

}  // namespace
}  // namespace TuffinWickley::Shell
