/*
 * Runs the first scene from the game's real content and checks which branch a launch takes. The
 * fixture opens the content and its built cache, then starts build scene 0 and steps the engine by
 * hand, so each expectation holds at a known point. The tests cover the intro from first page to
 * menu, the greeting once the intro has been shown, and the English voice set standing in for a
 * language that has none.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/assets.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/localization/language_table.h"
#include "engine/localization/localization.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/rect_transform.h"
#include "minigames/framework/first_scene/first_scene_types.h"
#include "minigames/framework/first_scene/initialization_scene_controller.h"
#include "minigames/framework/first_scene/offer_scene_controller.h"
#include "minigames/framework/tuffin/tuffin_controller.h"
#include "minigames/framework/tuffin/tuffin_types.h"
#include "minigames/testing/minigames_test_engine.h"
#include "shell/records/main_data.h"
#include "shell/saves/saves_controller_base.h"
#include "toolkit/audio/audio_config.h"

namespace TuffinWickley::Minigames::testing {
namespace {

using Initialization::InitializationSceneController;
using Initialization::OfferSceneController;

// The game's first scene as a run starts it: the project context, then build scene 0.
class FirstSceneTest
    : public MinigamesTestEngine<RegisterFrameworkTuffinTypes, RegisterFrameworkFirstSceneTypes> {
 protected:
  void SetUp() override {
    MinigamesTestEngine::SetUp();
    ASSERT_TRUE(engine::Assets::OpenContent(TUFFIN_GAME_CONTENT));
    // The spoken lines come from a separate built folder, so both mounts are needed before Start.
    ASSERT_TRUE(engine::Assets::MountContent(TUFFIN_GAME_CONTENT_CACHE))
        << "the build makes the spoken lines before this test";
  }

  void Start() {
    const engine::OperationHandle starting = engine::SceneManager::StartFirstScene();
    // Loading takes several frames, so the engine is stepped until the operation reports that it
    // is done.
    ASSERT_TRUE(StepUntil([&] { return starting.isDone(); }));
    ASSERT_EQ(starting.error(), "");
    Step();
  }

  template <class T>
  static T& Find(std::string_view name) {
    engine::SceneObject* object = FindObject(name);
    EXPECT_NE(object, nullptr) << name;
    T* component = object->GetComponent<T>();
    EXPECT_NE(component, nullptr) << name;
    return *component;
  }

  // Looks the component up by its base type, so the tests don't depend on which saves controller
  // the project context places.
  static Controllers::SavesControllerBase& Saves() {
    engine::SceneObject* found = nullptr;
    Controllers::SavesControllerBase* saves = nullptr;
    engine::World::VisitObjects(true, [&](engine::SceneObject& object) {
      if (auto* candidate = object.GetComponent<Controllers::SavesControllerBase>()) {
        saves = candidate;
        found = &object;
      }
      // Returning true continues the visit, so it ends at the first object that has a saves
      // controller.
      return found == nullptr;
    });
    EXPECT_NE(saves, nullptr);
    return *saves;
  }

  // Gives a null line a readable name, so a failed comparison prints "none" instead of crashing.
  static std::string Line(const Zarn::Audio::AudioConfig* line) {
    return line != nullptr ? line->name() : "none";
  }
};

TEST_F(FirstSceneTest, AFirstLaunchPlaysTheIntroPageByPageAndLoadsTheMenu) {
  Start();
  ASSERT_FALSE(Saves().GetMainData().offerShown);
  auto& offer = Find<OfferSceneController>("Offer");
  auto& greeting = *FindObject("Greeting");
  EXPECT_TRUE(offer.sceneObject().activeInHierarchy());
  EXPECT_FALSE(greeting.activeSelf()) << "no greeting on the first launch";
  EXPECT_FALSE(Find<Components::TuffinController>("Tuffin").IsSpeaking());

  engine::SceneObject* pages[] = {FindObject("Page1"), FindObject("Page2"), FindObject("Page3"),
                                  FindObject("Page4")};
  for (int page = 0; page < 4; ++page) {
    SCOPED_TRACE("page " + std::to_string(page + 1));
    // A page becomes active when its slide begins, not when it ends, so this wait also covers the
    // start of the move.
    ASSERT_TRUE(StepUntil([&] { return pages[page]->activeSelf(); }));
    EXPECT_FALSE(offer.WaitsForContinue()) << "the page speaks first";
    // If this early click were kept, the page would end with its line and the wait below would
    // never see it asking for one.
    offer.ContinueButtonClick();  // while it speaks: nothing
    // Allows 60 * 30 = 1800 steps, because the page's whole voice line has to play before it waits
    // for a click.
    ASSERT_TRUE(StepUntil([&] { return offer.WaitsForContinue(); }, 60 * 30));
    offer.ContinueButtonClick();
    // Checked without a step in between: the click uses up the source at once.
    EXPECT_FALSE(offer.WaitsForContinue());
    if (page < 3) {
      // The old page is hidden only after the slide tween has ended, so the next page's x is final
      // when it is read below.
      ASSERT_TRUE(StepUntil([&] { return !pages[page]->activeSelf(); }));
      auto* next = pages[page + 1]->GetComponent<engine::RectTransform>();
      EXPECT_NEAR(next->anchoredPosition().x, 0.0f, 0.01f) << "the next page slid in";
    }
  }
  // No step has run since the last click. The fourth page has no final step and no slide, so that
  // click carries Scenario through setting offerShown and on to its closing delay, with the page
  // still visible.
  EXPECT_TRUE(pages[3]->activeSelf()) << "the last page stays until the scene changes";
  EXPECT_TRUE(Saves().GetMainData().offerShown) << "marked in memory";
  ASSERT_TRUE(
      StepUntil([] { return engine::SceneManager::GetActiveScene().name() == "Menu"; }, 60 * 10));
  EXPECT_FALSE(logs().Contains(engine::LogLevel::Error, ""));
}

TEST_F(FirstSceneTest, ALaterLaunchShowsTheGreetingAndTheTitleCharacterWelcomesTheChild) {
  Start();
  // The first start is only there to bring up the saves. The flag is then set and the scene loaded
  // again, so that a new controller reads it in its Awake.
  Saves().GetMainData().offerShown = true;
  Saves().SaveMainData();
  const engine::OperationHandle again =
      engine::SceneManager::LoadSceneAsync(engine::AssetReference("scenes/First"));
  ASSERT_TRUE(StepUntil([&] { return again.isDone(); }));
  Step();
  ASSERT_TRUE(StepUntil([] {
    // Looked up afresh at each step, since the reload replaces the scene's objects, and the
    // greeting stays inactive until the voice set is loaded.
    engine::SceneObject* greeting = FindObject("Greeting");
    return greeting != nullptr && greeting->activeSelf();
  }));
  EXPECT_FALSE(FindObject("Offer")->activeSelf());
  auto& tuffin = Find<Components::TuffinController>("Tuffin");
  ASSERT_TRUE(StepUntil([&] { return tuffin.IsSpeaking(); }));
  const std::string line = Line(tuffin.CurrentAudioConfig());
  // Two names are accepted because the greeting is drawn at random.
  EXPECT_TRUE(line == "Hello_en" || line == "Welcome_en") << line << ": a greeting, in English";
}

TEST_F(FirstSceneTest, ALanguageWithoutItsOwnVoiceSetHearsTheEnglishOne) {
  // The language has to be added and chosen before Start, because the controller begins loading
  // its voice set in Awake.
  engine::LanguageTable german;
  german.AddLanguage({"Deutsch", "de"});
  engine::Localization::AddTable(german);
  ASSERT_TRUE(engine::Localization::SetLanguage("Deutsch"));
  Start();
  auto& controller = Find<InitializationSceneController>("SceneController");
  ASSERT_TRUE(StepUntil([&] { return controller.AudioConfig() != nullptr; }));
  EXPECT_EQ(controller.AudioConfig()->name(), "OfferAudioConfig_en");
  // The localization tables are shared static state, so the added one is taken out again before
  // other tests run.
  engine::Localization::RemoveTable(german);
}

}  // namespace
}  // namespace TuffinWickley::Minigames::testing
