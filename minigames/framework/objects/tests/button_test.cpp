/*
 * Follows a tap from the pointer to what it sets off: the collider relay's two events, then the
 * button object's sound and click event. ButtonTest supplies the pointer scene, the driver and a
 * recording audio controller, and collects the results in `clicks` and `audio.played`. The drag
 * test needs none of that: it runs on the plain ObjectsTest and calls the drag reports directly,
 * checking the sorting order after each.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object_store.h"
#include "engine/core/scene_object.h"
#include "engine/graphics/sorting_group.h"
#include "engine/input/collider_raycaster.h"
#include "engine/testing/pointer_driver.h"
#include "minigames/framework/objects/animated_button_object.h"
#include "minigames/framework/objects/animated_drag_object.h"
#include "minigames/framework/objects/animated_drop_object.h"
#include "minigames/framework/objects/collider2d_button.h"
#include "objects_fixture.h"
#include "toolkit/audio/audio_config.h"

namespace TuffinWickley::Minigames::testing {
namespace {

using Components::AnimatedButtonObject;
using Components::AnimatedDragObject;
using Components::AnimatedDropObject;
using Components::Collider2D_Button;

// Hears which sounds the pieces play; the rest of the controller does nothing.
class RecordingAudio final : public Controllers::AudioControllerBase {
 public:
  void Initialize() override {}
  // Keeps the bare pointer, so the tests compare which config was played by address, not by
  // content.
  void Play(const AudioConfig* audioConfig) override { played.push_back(audioConfig); }
  void Play(const LetterTaskConfig*, int) override {}
  std::shared_ptr<AsyncState> PlayAsync(const AudioConfig*, bool) override { return {}; }
  std::shared_ptr<AsyncState> PlayAsync(const LetterTaskConfig*, int) override { return {}; }
  void Stop(const AudioConfig*) override {}
  void StopAsync() override {}
  void StopAsync(const AudioConfig*) override {}
  void Clear() override {}
  AudioConfig* GetLetterSound(const LetterTaskConfig*, int) override { return nullptr; }
  AudioConfig* GetLetterPhonemeSound(const LetterTaskConfig*, int) override { return nullptr; }
  void EnableSounds(bool) override {}

  std::vector<const AudioConfig*> played;
};

// Members are initialized in declaration order once the base is built: the pointer scene, the
// driver, then the scene object that carries `audio`.
class ButtonTest : public ObjectsTest {
 protected:
  ButtonTest() : camera(engine::testing::CreatePointerScene()), driver(engine()) {}

  // Builds an initialized button that scales its "Group" child instead of using an animator. The
  // object sleeps until collider, child, relay, audio and sound are in place, and Initialize comes
  // after it wakes. Without a sound, `sound` stays null.
  AnimatedButtonObject& Button(bool withSound) {
    engine::SceneObject& object = engine::SceneObject::Create("Button");
    object.SetActive(false);
    object.AddComponent<engine::BoxCollider2D>();
    engine::SceneObject& group = engine::SceneObject::Create("Group");
    group.transform().SetParent(&object.transform(), false);
    object.AddComponent<Collider2D_Button>();
    auto& button = object.AddComponent<AnimatedButtonObject>();
    button.SetUsingAnimator(false);
    button.Inject(audio);
    if (withSound) {
      sound = engine::Ref<Zarn::Audio::AudioConfig>(
          &engine::ObjectStore::Create<Zarn::Audio::AudioConfig>());
      button.SetClickSound(sound);
    }
    object.SetActive(true);
    button.Initialize();
    // The handler notes the name of the button passed in, so a test sees both that a click was
    // raised and which piece raised it.
    button.clickEvent += engine::Lambda(
        [this](AnimatedButtonObject& clicked) { clicks.push_back(clicked.sceneObject().name()); });
    return button;
  }

  engine::Camera& camera;
  engine::testing::PointerDriver driver;
  RecordingAudio& audio = engine::SceneObject::Create("Audio").AddComponent<RecordingAudio>();
  engine::Ref<Zarn::Audio::AudioConfig> sound;
  std::vector<std::string> clicks;
};

TEST_F(ButtonTest, ARelayRaisesItsArgumentFirstThenTheBareClick) {
  engine::SceneObject& object = engine::SceneObject::Create("Relay");
  object.AddComponent<engine::BoxCollider2D>();
  auto& relay = object.AddComponent<Collider2D_Button>();
  relay.Initialize();
  EXPECT_EQ(relay.Collider(), object.GetComponent<engine::BoxCollider2D>());
  // The handler's any_cast needs exactly std::string; a bare literal would be stored as const
  // char* and make the cast throw.
  relay.CallbackArg = std::string("card 3");
  std::vector<std::string> heard;
  relay.PointerClick += engine::Lambda([&](const std::any& argument) {
    heard.push_back("PointerClick " + std::any_cast<std::string>(argument));
  });
  relay.PointerClickNoArg += engine::Lambda([&] { heard.push_back("PointerClickNoArg"); });
  // The relay was never moved, so its collider sits at the origin, where the tap lands.
  driver.Tap({0, 0, 0});
  EXPECT_EQ(heard, (std::vector<std::string>{"PointerClick card 3", "PointerClickNoArg"}));
}

TEST_F(ButtonTest, AShownButtonPlaysItsSoundAndReportsItselfAHiddenOneHearsNothing) {
  AnimatedButtonObject& button = Button(true);
  // The cast names the exact stored type, a Ref to the button and not a raw pointer, and would
  // throw for anything else.
  EXPECT_EQ(std::any_cast<engine::Ref<AnimatedButtonObject>>(button.Button()->CallbackArg).get(),
            &button);
  button.Show();
  driver.Tap({0, 0, 0});
  EXPECT_EQ(clicks, std::vector<std::string>{"Button"});
  EXPECT_EQ(audio.played, std::vector<const Zarn::Audio::AudioConfig*>{sound.get()});

  button.Hide();
  driver.Tap({0, 0, 0});
  // Still the one click from before, so the second tap was not reported.
  EXPECT_EQ(clicks.size(), 1u) << "a hidden normal button's collider is off";

  button.Initialize();  // again: still one subscription
  button.Show();
  driver.Tap({0, 0, 0});
  // One more than before the second Initialize; a doubled subscription would have given 3.
  EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(ButtonTest, AButtonWithoutASoundStillReportsTheClick) {
  AnimatedButtonObject& button = Button(false);
  button.Show();
  driver.Tap({0, 0, 0});
  EXPECT_EQ(clicks, std::vector<std::string>{"Button"});
  EXPECT_TRUE(audio.played.empty());
}

TEST_F(ObjectsTest, ADragObjectsBoostIsUndoneByEachReportThatEndsADrag) {
  engine::SceneObject& object = engine::SceneObject::Create("Card");
  object.AddComponent<engine::BoxCollider2D>();
  object.AddComponent<engine::SortingGroup>().SetSortingOrder(7);
  auto& card = object.AddComponent<AnimatedDragObject>();
  card.SetDragSortingOrderBoost(40);
  card.Initialize();
  // Looks the sorting group up on each call, so every check reads the order as it is at that
  // moment.
  const auto order = [&] { return object.GetComponent<engine::SortingGroup>()->sortingOrder(); };
  // The boost takes 7 to 47. Repeating the cycle shows that nothing piles up: a boost left in
  // place would make the second round start at 47 and reach 87.
  for (int cycle = 0; cycle < 3; ++cycle) {
    card.OnPointerBeginDrag();
    EXPECT_EQ(order(), 47);
    card.OnPointerDragBeforeCancel(true);
    EXPECT_EQ(order(), 47) << "raised while it flies back";
    card.OnPointerDragCancel(true);
    EXPECT_EQ(order(), 7);
  }
  // The slot serves only as the target named in the reports, so it is neither initialized nor
  // given a collider.
  auto& slot = engine::SceneObject::Create("Slot").AddComponent<AnimatedDropObject>();
  card.OnPointerBeginDrag();
  card.OnPointerDragBeforeComplete(slot);
  // As with a cancel, the report that comes before the end leaves the boost in place; only the
  // final one takes it back.
  EXPECT_EQ(order(), 47);
  card.OnPointerDragComplete(slot);
  EXPECT_EQ(order(), 7);
}

}  // namespace
}  // namespace TuffinWickley::Minigames::testing
