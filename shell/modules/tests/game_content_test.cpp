// The game's content folder (content/game): every entry of the shell's own folders (configs/,
// audio/, ui/) loads with the shell's types, and the project context it describes starts. The
// minigames' entries need their types; minigames/modules' test loads the whole catalog.

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/assets/content_document.h"
#include "engine/assets/content_reader.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/event/delegate.h"
#include "engine/core/scene.h"
#include "engine/di/container.h"
#include "engine/di/scopes.h"
#include "engine/localization/localization.h"
#include "engine/platform/file.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "framework/testing/analytics_sdk_controls.h"
#include "shell/analytics/analytics_controller.h"
#include "shell/assets/assets_controller.h"
#include "shell/assets/localized_asset_reference.h"
#include "shell/assets/localized_audio_config_dictionary.h"
#include "shell/audio/zarn_audio_controller.h"
#include "shell/collections/collections_controller_base.h"
#include "shell/composition/project_installer.h"
#include "shell/configs/scenes_config.h"
#include "shell/content_configs/common_configs.h"
#include "shell/content_configs/task_configs.h"
#include "shell/debugging/debugging_controller.h"
#include "shell/localization/localization_controller.h"
#include "shell/minigame_configs/ecology_configs.h"
#include "shell/minigame_configs/minigames_block_config.h"
#include "shell/minigame_configs/topic_configs.h"
#include "shell/minigames/minigames_controller.h"
#include "shell/minigames/minigames_controller_base.h"
#include "shell/records/progress_data.h"
#include "shell/records/settings_data.h"
#include "shell/saves/saves_controller_base.h"
#include "shell/scenes/loading_controller.h"
#include "shell/testing/game_animations.h"
#include "shell/testing/shell_test_engine.h"
#include "shell/tutorials/tutorials_controller_base.h"
#include "toolkit/audio/audio_config.h"

namespace TuffinWickley::Shell {
namespace {

// Opens the game's real content for each test. GoogleTest builds a new fixture per test, so the
// folder and the cache are set up again each time on the engine that the base class provides.
class GameContentTest : public testing::ShellTestEngine {
 protected:
  // The base runs first, since the content calls below work on the engine it sets up. A fatal
  // failure here makes GoogleTest skip the test body, so no test runs on half of the content.
  void SetUp() override {
    ShellTestEngine::SetUp();
    ASSERT_TRUE(engine::Assets::OpenContent(TUFFIN_GAME_CONTENT));
    // The cache is mounted as a second source beside the opened folder; both paths are macros that
    // the build defines.
    ASSERT_TRUE(engine::Assets::MountContent(TUFFIN_GAME_CONTENT_CACHE))
        << "the build makes the spoken lines and pictures before this test";
  }
};

// Starts the loads together, steps the engine once, then checks each handle, so one broken entry
// does not hide the others.
TEST_F(GameContentTest, EveryShellEntryLoads) {
  std::vector<engine::LoadHandle<engine::Object>> loads;
  for (const auto& [address, entry] : engine::Assets::catalog().entries()) {
    // The address prefix alone decides what is covered: "configs/levels/ecology/Forest_1" is
    // taken, "scenes/samples/Garden" is not. An entry in a new top folder is left out until its
    // prefix is added here.
    const bool shells = address.starts_with("configs/") || address.starts_with("audio/") ||
                        address.starts_with("ui/");
    if (shells) loads.push_back(engine::Assets::LoadAssetAsync(address));
  }
  // Without a lower bound, a filter that matched nothing would leave the loop below empty and the
  // test would pass.
  ASSERT_GE(loads.size(), 6u);
  // The status is read right after this single step, so the loads are required to finish within
  // it.
  Step();
  for (const auto& load : loads) {
    // EXPECT rather than ASSERT keeps the loop going, so each failing address is reported with its
    // error and each handle is still released.
    EXPECT_EQ(load.Status(), engine::LoadStatus::Succeeded)
        << load.address() << ": " << load.error();
    engine::Assets::Release(load);
  }
  EXPECT_FALSE(logs().Contains(engine::LogLevel::Error, ""));
}

// Compares what the installer made with what the container hands out, then uses some of those
// controllers to show that the content's own configuration reached them.
TEST_F(GameContentTest, TheProjectContextBindsAndStartsItsControllers) {
  engine::Container& project = engine::Injection::ProjectContainer();
  const auto& installer =
      *FindObject("ProjectContext")->GetComponent<Controllers::ProjectInstaller>();
  // TryResolve gives a pointer, so a missing binding shows up as a null in the checks below.
  auto* debugging = project.TryResolve<Debugging::DebuggingController>();
  auto* saves = project.TryResolve<Controllers::SavesControllerBase>();
  auto* audio = project.TryResolve<Controllers::AudioControllerBase>();
  auto* collections = project.TryResolve<Controllers::Collections::CollectionsControllerBase>();
  // These are fatal because the pointers are dereferenced further down; the collections pointer
  // gets the same check just before its first use.
  ASSERT_NE(debugging, nullptr);
  ASSERT_NE(saves, nullptr);
  ASSERT_NE(audio, nullptr);
  // In bind order, each the one the container gives for its type.
  const std::vector<const Controllers::IController*> expected = {
      debugging,
      saves,
      project.TryResolve<Controllers::LoadingControllerBase>(),
      audio,
      project.TryResolve<Controllers::MinigamesControllerBase>(),
      collections,
      project.TryResolve<Controllers::Assets::AssetsController>(),
      project.TryResolve<Controllers::TutorialsControllerBase>(),
      project.TryResolve<Controllers::AnalyticsController>(),
      project.TryResolve<Controllers::LocalizationController>()};
  // Raw pointers are collected so that the comparison is by identity: a container that built a
  // second controller of the right type would fail it. The order counts too, so a new binding must
  // take the same place in the expected list.
  std::vector<const Controllers::IController*> bound;
  for (const auto& controller : installer.controllers()) bound.push_back(controller.get());
  EXPECT_EQ(bound, expected);
  // Needed besides the comparison: a controller missing on both sides would be null in both lists,
  // and they would still be equal.
  EXPECT_EQ(std::count(bound.begin(), bound.end(), nullptr), 0);
  EXPECT_NE(project.TryResolve<Configs::Common::ScenesConfig>(), nullptr);

  ASSERT_NE(Debugging::DebuggingController::debuggingConfig(), nullptr);
  EXPECT_FALSE(debugging->IsDebug()) << "a release build";
  EXPECT_FALSE(FindObject("DebugConsole")->activeSelf());
  EXPECT_TRUE(saves->GetSettingsData().enableSounds);
  EXPECT_TRUE(saves->GetProgressData().emptyCollectibleReceived);

  // The catalogue of the two continents' collections: animals first.
  ASSERT_NE(collections, nullptr);
  // Only the ids are copied, so a mismatch prints readable names instead of pointers.
  std::vector<std::string> catalogue;
  for (const auto& collectible : collections->CollectibleConfigs()) {
    catalogue.push_back(collectible->GetId());
  }
  // The order is part of the check: three animals, then two buildings. Adding a collectible to the
  // content means adding its id here at the right place.
  EXPECT_EQ(catalogue, (std::vector<std::string>{"Lion", "Giraffe", "Bear", "Pyramids", "Castle"}));
  // With the save data of this run, the next one offered is the first of the catalogue.
  EXPECT_EQ(collections->GetNextCollectible(false)->GetId(), "Lion");

  // The pipeline started from the content's configuration, which lists the SDK adapter.
  project.Resolve<Controllers::AnalyticsController>().MinigameStarted("LetterFind");
  // The event is looked for after one step, not straight after the call that reports it.
  Step();
  const auto& sdkEvents = Zarn::testing::AppAnalyticsSdkControls::events();
  // Exactly one event is allowed, so an extra one sent during start-up would fail here. The check
  // is fatal because the next line reads element 0.
  ASSERT_EQ(sdkEvents.size(), 1u);
  EXPECT_EQ(sdkEvents[0].name, "MinigameStarted");

  // A line without a group of its own goes to the mixer's voice group; the mix has its two
  // snapshots.
  auto& zarnAudio = dynamic_cast<Controllers::ZarnAudioController&>(*audio);
  auto line = engine::Assets::LoadAssetAsync<Zarn::Audio::AudioConfig>("audio/sounds/window_open");
  ASSERT_TRUE(StepUntil([&] { return line.IsDone(); }));
  // The voice source and its output group are read only after a line has been started.
  ASSERT_NE(audio->PlayAsync(line.Result().get(), true), nullptr);
  ASSERT_NE(zarnAudio.voiceSource(), nullptr);
  const engine::AudioMixerGroup* voice = zarnAudio.voiceSource()->output().get();
  ASSERT_NE(voice, nullptr);
  EXPECT_EQ(voice->path(), "Master/Voice");
  // No step is taken between the switch and the checks, so the snapshot and its volume must apply
  // at once. At -80 dB the amplitude factor is 10^(-80/20) = 0.0001, which is silence in practice.
  audio->EnableSounds(false);
  EXPECT_EQ(voice->mixer().currentSnapshot()->name(), "Muted");
  EXPECT_EQ(voice->mixer().master().volumeDb(), -80.0f);
  audio->EnableSounds(true);
  EXPECT_EQ(voice->mixer().currentSnapshot()->name(), "Normal");
  // Playback is stopped before the handle is released, so the config is not given up while its
  // line is still playing.
  audio->StopAsync();
  engine::Assets::Release(line);
  EXPECT_FALSE(logs().Contains(engine::LogLevel::Error, ""));
}

// Follows one localized reference through a change of language, then reads sample configs of
// several kinds. The steps depend on each other: the counts below rely on which language was set
// last.
TEST_F(GameContentTest, TheLanguagesAndTheSampleContentWorkTogether) {
  using Configs::Common::AudioConfigCollection;
  using Controllers::LocalizationController;
  auto& assets =
      engine::Injection::ProjectContainer().Resolve<Controllers::Assets::AssetsController>();
  EXPECT_EQ(engine::Localization::languages().size(), 2u);
  EXPECT_EQ(LocalizationController::GetCurrentLanguageCode(), "en");
  EXPECT_EQ(LocalizationController::GetTermTranslation("Settings/Title", true), "Settings");

  // The form a field of a localized reference takes in content; its first holder is to come.
  const std::filesystem::path file =
      std::filesystem::path(TUFFIN_GAME_CONTENT) / "configs/audio/GreetingLinesReference.json";
  Configs::Common::LocalizedAssetReference greeting;
  // The JSON is read through the type's reflection info into a local object, so the reference is
  // filled as a field would be, without a holder config.
  engine::ContentReader::ReadRecord(engine::ContentDocument::Parse(engine::File::ReadAllText(file),
                                                                   "GreetingLinesReference.json"),
                                    &greeting,
                                    engine::TypeInfoOf<Configs::Common::LocalizedAssetReference>());
  // Loads the reference for one code, steps until that finishes, then reads the asset. GetAsset
  // takes no code, so it has to follow the load it belongs to.
  const auto load = [&](std::string_view code) {
    const auto loading = greeting.LoadAsset(assets, code);
    EXPECT_TRUE(StepUntil([&] { return loading.IsCompleted(); }));
    return greeting.GetAsset<AudioConfigCollection>();
  };
  // The null check is a separate load, made before the next line dereferences the result of
  // another.
  ASSERT_NE(load(""), nullptr);
  EXPECT_EQ(load("")->size(), 2u);
  // The language is set by its own name, while the getter checked earlier reports a short code.
  LocalizationController::SetLanguage("Русский");
  EXPECT_EQ(LocalizationController::GetTermTranslation("Settings/Title", true), "Настройки");
  ASSERT_NE(load(""), nullptr);
  // The same call gave two lines before the switch and gives one now, so the reference follows the
  // current language.
  EXPECT_EQ(load("")->size(), 1u);
  // The current language is still Russian, which has one line. Getting two shows that the fallback
  // is English and not the language in use.
  EXPECT_EQ(load("de")->size(), 2u) << "English for a language without lines";

  auto names = engine::Assets::LoadAssetAsync<Configs::Common::LocalizedAudioConfigDictionary>(
      "configs/audio/LetterNames");
  ASSERT_TRUE(StepUntil([&] { return names.IsDone(); }));
  const std::vector<std::string> ids = {"m"};
  // Loaded under "BE" and read back under "be", so the case of the code must not matter. The asset
  // found for it is named M_ru, the Russian line.
  const auto lines = names.Result()->LoadAssetsAsync(assets, ids, "BE");
  ASSERT_TRUE(StepUntil([&] { return lines.IsCompleted(); }));
  ASSERT_NE(names.Result()->GetAudioConfig("m", "be"), nullptr);
  EXPECT_EQ(names.Result()->GetAudioConfig("m", "be")->name(), "M_ru");

  auto syllable = engine::Assets::LoadAssetAsync<Configs::Tasks::SyllableTaskConfig>(
      "configs/tasks/syllables/MA_en");
  auto similar = engine::Assets::LoadAssetAsync<Configs::Common::SimilarLettersConfig>(
      "configs/common/SimilarLetters");
  auto internet = engine::Assets::LoadAssetAsync<Configs::Common::InternetConfig>(
      "configs/common/InternetConfig");
  // The three loads are started before the wait, so they share one loop instead of being waited
  // for in turn.
  ASSERT_TRUE(
      StepUntil([&] { return syllable.IsDone() && similar.IsDone() && internet.IsDone(); }));
  EXPECT_EQ(syllable.Result()->GetSyllableString(), "MA");
  // The question is put with a small letter and the answer comes back as a capital.
  EXPECT_EQ(similar.Result()->GetSimilarLetters("ш", true).front(), "Щ");
  EXPECT_EQ(internet.Result()->TestTimeout(), 5000);
  engine::Assets::Release(names);
  engine::Assets::Release(syllable);
  engine::Assets::Release(similar);
  engine::Assets::Release(internet);
  EXPECT_FALSE(logs().Contains(engine::LogLevel::Error, ""));
  // Warnings are ruled out here as well, so a fallback such as the one for "de" has to happen
  // quietly.
  EXPECT_FALSE(logs().Contains(engine::LogLevel::Warning, ""));
}

// Walks a block by hand, without the minigames controller: launching a minigame on the block sets
// its current one, and the next one is worked out from there.
TEST_F(GameContentTest, TheSampleBlocksPlayTheirMinigamesAndTheEcologyLevelSortsItsLitter) {
  using Configs::Minigames::MinigameLaunchingParams;
  using Configs::Minigames::MinigamesBlockConfig;
  // Waits for one load and returns its result. The handle is not released, and callers keep only
  // raw pointers taken from the result, so something other than those pointers must keep the
  // config alive.
  const auto load = [this](const char* address) {
    auto handle = engine::Assets::LoadAssetAsync(address);
    EXPECT_TRUE(StepUntil([&] { return handle.IsDone(); }));
    EXPECT_TRUE(handle.Result()) << address << ": " << handle.error();
    return handle.Result();
  };
  // The cast gives null both for a failed load and for a config of another type, so the check
  // below covers the two cases.
  auto* letters =
      dynamic_cast<MinigamesBlockConfig*>(load("configs/minigames/blocks/LettersBlock").get());
  ASSERT_NE(letters, nullptr);
  EXPECT_TRUE(letters->GiveRewardAfterCompletion());
  ASSERT_NE(letters->InfoConfig(), nullptr);
  EXPECT_EQ(letters->InfoConfig()->LoadingScreenType(), UI::Loading::LoadingScreenType::Letters);
  // The first minigame has to be launched before the next is asked for, since asking alone does
  // not change the current one in this sequence.
  letters->LaunchMinigame(letters->GetFirstMinigame(MinigameLaunchingParams{}));
  EXPECT_EQ(letters->GetCurrentMinigame()->ToString(), "LetterTrace");
  ASSERT_NE(letters->GetCurrentMinigame()->MinigameInfoConfig()->TutorialConfig(), nullptr);
  letters->LaunchMinigame(letters->GetNextMinigame(MinigameLaunchingParams{}));
  EXPECT_TRUE(letters->IsLast());
  const std::string picked = letters->GetCurrentMinigame()->ToString();
  // The second place of the block may be filled by either of two minigames, so the test accepts
  // both and prints the one it got.
  EXPECT_TRUE(picked == "LetterBubbles" || picked == "LetterBalloons") << picked;

  auto* ecology =
      dynamic_cast<MinigamesBlockConfig*>(load("configs/minigames/blocks/EcologyBlock").get());
  ASSERT_NE(ecology, nullptr);
  EXPECT_FALSE(ecology->GiveRewardAfterCompletion());
  EXPECT_TRUE(ecology->LaunchNextMinigameAfterCompletion());
  // Only the address is compared; the ecology block leads back to the letters block without that
  // one being loaded through the reference.
  EXPECT_EQ(ecology->NextMinigame().address(), "configs/minigames/blocks/LettersBlock");
  auto* forest = dynamic_cast<Configs::Tasks::EcologyLevelConfig*>(
      load("configs/levels/ecology/Forest_1").get());
  ASSERT_NE(forest, nullptr);
  // Counts the level's trash configs alone, as GetOnlyTrashConfigs returns them, and not the
  // level's whole content.
  EXPECT_EQ(forest->GetOnlyTrashConfigs().size(), 4u);
  auto* topics =
      dynamic_cast<Configs::Topics::TopicsCollectionConfig*>(load("configs/topics/Topics").get());
  ASSERT_NE(topics, nullptr);
  EXPECT_EQ(topics->Topics().size(), 2u);
  EXPECT_FALSE(logs().Contains(engine::LogLevel::Error, ""));
}

// The sample scenes change behind the game's own default screen: the music of one stops as the
// next load starts, and the screen waits for the scene that holds it.
TEST_F(GameContentTest, TheSampleScenesLoadBehindTheGameScreens) {
  // Starts from an empty scene, so that no sound or object of a sample scene is there before the
  // first load. The step lets the change happen.
  engine::SceneManager::LoadScene("scenes/Empty.scene.json");
  Step();
  auto& loading =
      engine::Injection::ProjectContainer().Resolve<Controllers::LoadingControllerBase>();
  // Loads go through the base type, as they do in the game; the concrete type is needed for
  // IsLoading and the loading screen.
  auto& controller = dynamic_cast<Controllers::LoadingController&>(loading);
  // Builds the full address from a short name: "Garden" becomes "scenes/samples/Garden".
  const auto load = [&](const char* scene) {
    loading.LoadScene(engine::AssetReference(std::string("scenes/samples/") + scene));
  };
  const auto finished = [&] { return !controller.IsLoading(); };
  const auto playing = [](const char* clip) {
    const std::vector<std::string> sounds = testing::PlayingSounds();
    return std::find(sounds.begin(), sounds.end(), clip) != sounds.end();
  };

  load("Garden");
  ASSERT_TRUE(StepUntil(finished));
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Garden");
  EXPECT_TRUE(playing("garden_tune"));
  load("Hallway");
  // There is no step between the load call and these two checks, so the music must stop and the
  // screen must sound within the call itself.
  EXPECT_FALSE(playing("garden_tune")) << "the music stops as the load starts";
  EXPECT_TRUE(playing("screen_in")) << "the screen sounds as it shows";
  ASSERT_TRUE(StepUntil(finished));
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Hallway");

  // The game's scenes are ready as soon as they load; the one held here stands for a minigame
  // whose manager holds the screen from its wake until the minigame is ready.
  const auto hold = engine::Lambda([&](engine::Scene& scene, engine::LoadSceneMode) {
    // Only Garden sets the hold, so another scene that happened to load meanwhile would not keep
    // the screen up.
    if (scene.name() == "Garden") loading.SetLoadingScreenCanBeHided(false);
  });
  // Subscribed before the load, because the hold must be in place when the scene reports that it
  // has loaded.
  engine::SceneManager::sceneLoaded() += hold;
  load("Garden");
  // Waits for the active scene instead of the finished state, which cannot come while the screen
  // is held.
  ASSERT_TRUE(StepUntil([] { return engine::SceneManager::GetActiveScene().name() == "Garden"; }));
  // Removed once Garden is in: the handler refers to this test's locals and must not outlive them.
  engine::SceneManager::sceneLoaded() -= hold;
  // Three times the 60 steps allowed below for the load to finish after release, so a load still
  // running here is held and not merely slow.
  Step(180);
  EXPECT_TRUE(controller.IsLoading()) << "held up by the scene";
  EXPECT_TRUE(controller.GetLoadingScreen(UI::Loading::LoadingScreenType::Default)->IsShowed());
  // Nothing else in the test lifts the hold; from here the load has to end by itself.
  loading.SetLoadingScreenCanBeHided(true);
  ASSERT_TRUE(StepUntil(finished, 60));
  load("Harbour");
  ASSERT_TRUE(StepUntil(finished));
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Harbour");
  // Checked after a further load, which shows that the earlier hold does not carry over to it.
  EXPECT_FALSE(controller.GetLoadingScreen(UI::Loading::LoadingScreenType::Default)->IsShowed());
  EXPECT_FALSE(logs().Contains(engine::LogLevel::Error, ""));
}

// The menu's launcher buttons: one opens a section scene, the other launches the rewarding
// letters block, whose first minigame names the sample tutorial.
TEST_F(GameContentTest, TheMenusLaunchersOpenASectionAndLaunchTheLettersBlock) {
  engine::SceneManager::LoadScene("scenes/Empty.scene.json");
  Step();
  engine::Container& project = engine::Injection::ProjectContainer();
  auto& loading = dynamic_cast<Controllers::LoadingController&>(
      project.Resolve<Controllers::LoadingControllerBase>());
  auto& minigames = dynamic_cast<Controllers::MinigamesController&>(
      project.Resolve<Controllers::MinigamesControllerBase>());
  // Both flags must be down: a launch involves the minigames controller as well as a scene load,
  // and either could still be busy.
  const auto settled = [&] { return !loading.IsLoading() && !minigames.IsLaunching(); };
  // Goes back to Garden before each click, so both buttons are pressed from the same state. A
  // failed ASSERT leaves only this lambda, not the test.
  const auto click = [&](const char* button) {
    loading.LoadScene(engine::AssetReference("scenes/samples/Garden"));
    ASSERT_TRUE(StepUntil(settled));
    // The button is looked up anew each time, after the scene has settled, since an object found
    // on an earlier visit would belong to an unloaded scene.
    FindObject(button)->GetComponent<engine::Button>()->Click();
    ASSERT_TRUE(StepUntil(settled));
  };

  click("HarbourButton");
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Harbour");
  // Opening a section is a plain scene change, so no block may be recorded as launched.
  EXPECT_EQ(minigames.GetLaunchedMinigamesBlock(), nullptr);

  click("LettersBlockButton");
  const Configs::Minigames::MinigamesBlockConfig* block = minigames.GetLaunchedMinigamesBlock();
  // The block and the minigame are read from the controller after the click has settled, which
  // ties the button in the scene to the block's config.
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->name(), "LettersBlock");
  EXPECT_TRUE(block->GiveRewardAfterCompletion());
  const Configs::Minigames::MinigameConfig* minigame = minigames.GetLaunchedMinigame();
  ASSERT_NE(minigame, nullptr);
  // The launch starts at the block's first minigame, the same one that the block gives when it is
  // driven by hand.
  EXPECT_EQ(minigame->ToString(), "LetterTrace");
  ASSERT_NE(minigame->MinigameInfoConfig()->TutorialConfig(), nullptr);
  EXPECT_FALSE(minigame->MinigameInfoConfig()->TutorialConfig()->ID().empty());
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Menu")
      << "its minigame has no scene yet, so the menu loads in its place";
}

}  // namespace
}  // namespace TuffinWickley::Shell
