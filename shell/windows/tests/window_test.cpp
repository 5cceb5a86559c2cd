// Windows shown and hidden through the game's window controller: the show clip activates the
// root and ends with its event, the hide clip ends with its event and leaves the root inactive;
// repeated and instant requests; the modal and message windows' views and answers.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/animation/animator_view.h"
#include "engine/assets/assets.h"
#include "engine/core/event/delegate.h"
#include "engine/core/scene_object.h"
#include "engine/di/container.h"
#include "engine/di/scopes.h"
#include "engine/reflect/program_types.h"
#include "engine/reflect/type_registry.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text_label.h"
#include "shell/testing/game_animations.h"
#include "shell/testing/project_content.h"
#include "shell/testing/shell_test_engine.h"
#include "shell/windows/message_window.h"
#include "shell/windows/modal_window.h"

namespace TuffinWickley::UI::Windows {
namespace {

using Shell::testing::PlayingSounds;

// Used both to copy the game's controller into the content folder and as the address the templates
// refer to, so the two cannot drift apart.
constexpr const char* kWindowController = "ui/windows/WindowController";

// Sets up one prefab for each of the two window kinds, both driven by the game's own window
// controller. Make loads a prefab and instantiates it through the project container, so the audio
// controller is injected and the sound checks mean something.
class WindowTest : public Shell::testing::ShellTestEngine {
 protected:
  void SetUp() override {
    ShellTestEngine::SetUp();
    project.WriteTo(content);
    Shell::testing::CopyGameController(content, TUFFIN_GAME_CONTENT, kWindowController);
    // At 0.1 seconds the clip is over well within the 0.2 seconds that the first test waits.
    content.Entry("clips/open", "clips/open.clip.json", "AudioClip", R"({"length": 0.1})");
    content.Entry(
        "sounds/open", "sounds/open.asset.json", "Config",
        R"({"type": "Zarn.Audio.AudioConfig", "fields": {"clip": {"$asset": "clips/open"}}})");
    // The `_label` field points to id 2, which is the Question object in the root's children; the
    // two ids have to match.
    content.Entry(
        "windows/modal", "windows/modal.prefab.json", "Template",
        WindowTemplate("TuffinWickley.UI.Windows.ModalWindow",
                       R"("_label": {"$id": 2, "component": "Engine.UI.TextLabel"})",
                       R"([{"id": 2, "name": "Question", "components": [)" + Label("Ask") + "]}]"));
    // The order of the `_messageLabels` list, not the ids, decides which text a label gets. The
    // starting texts let a test recognise a label that was not touched.
    content.Entry(
        "windows/message", "windows/message.prefab.json", "Template",
        WindowTemplate("TuffinWickley.UI.Windows.MessageWindow",
                       R"("_messageLabels": [{"$id": 2, "component": "Engine.UI.TextLabel"},
                                              {"$id": 3, "component": "Engine.UI.TextLabel"},
                                              {"$id": 4, "component": "Engine.UI.TextLabel"}])",
                       R"([{"id": 2, "name": "One", "components": [)" + Label("one") +
                           R"(]}, {"id": 3, "name": "Two", "components": [)" + Label("two") +
                           R"(]}, {"id": 4, "name": "Three", "components": [)" + Label("three") +
                           "]}]"));
    // Opened last, when all entries have been added.
    ASSERT_TRUE(content.Open());
  }

  // Gives two components joined by a comma but without brackets, to be placed inside a components
  // array. The text goes in unescaped.
  static std::string Label(const char* text) {
    return R"({"type": "Engine.UI.RectTransform"}, {"type": "Engine.UI.TextLabel", "fields": {"text": ")" +
           std::string(text) + "\"}}";
  }

  // `fields` follows showingAudioConfig and a comma, so it must not be empty; `content` is the
  // whole array of the root's children. The root is the first child, where Window::Awake looks for
  // it, and starts inactive, so the window begins hidden.
  static std::string WindowTemplate(const char* type, const std::string& fields,
                                    const std::string& content) {
    return R"({"objects": [{"name": "Window", "components": [
        {"type": "Engine.UI.CanvasGroup"},
        {"type": "Engine.Animator", "fields": {"controller": {"$asset": ")" +
           std::string(kWindowController) + R"("}}},
        {"type": ")" +
           type + R"(", "fields": {"showingAudioConfig": {"$asset": "sounds/open"}, )" + fields +
           R"(}}],
      "children": [{"name": "root", "active": false, "children": )" +
           content + "}]}]}";
  }

  // A copy of the template at `address`, filled from the project context.
  template <class T>
  T& Make(const char* address) {
    auto load = engine::Assets::LoadAssetAsync<engine::SceneObject>(address);
    // Lets the asynchronous load finish before its result is read.
    Step();
    EXPECT_TRUE(load.Result()) << load.error();
    engine::SceneObject& made =
        engine::Injection::ProjectContainer().InstantiateTemplate(*load.Result());
    // Gives the copy a frame before it is used; the first test reads the animator's state right
    // away.
    Step();
    return *made.GetComponent<T>();
  }

  static std::string State(const Window& window) {
    return engine::testing::AnimatorView::CurrentStateName(*window.GetComponent<engine::Animator>(),
                                                           0);
  }

  Shell::testing::ProjectContent project;
  engine::testing::ContentFolder content;
};

// Runs the full cycle twice, so the second round proves that a hidden window can be shown again.
// After each cycle both counters equal the round's number.
TEST_F(WindowTest, AWindowShowsAndHidesThroughItsClipsAndIgnoresARepeatedRequest) {
  ModalWindow& window = Make<ModalWindow>("windows/modal");
  int shown = 0;
  int hidden = 0;
  window.OnShowingFinished += engine::Lambda([&] { ++shown; });
  window.OnHidingFinished += engine::Lambda([&] { ++hidden; });
  EXPECT_FALSE(window.IsShowed()) << "hidden until shown";
  EXPECT_EQ(State(window), "Hided");

  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    window.Show();
    Step();
    EXPECT_EQ(PlayingSounds(), std::vector<std::string>{"open"});
    // The clip's curve activates the root within a few frames, long before the clip ends, hence
    // the limit of 5 steps here and 30 for the end event.
    ASSERT_TRUE(StepUntil([&] { return window.IsShowed(); }, 5)) << "the show clip's curve";
    EXPECT_EQ(shown, round - 1) << "not before the clip's end";
    EXPECT_EQ(State(window), "Showing");
    ASSERT_TRUE(StepUntil([&] { return shown == round; }, 30));
    EXPECT_EQ(State(window), "Showed") << "the clip's end leads on to the resting state";
    StepSeconds(0.2);  // the sound has ended

    // Were the first sound still playing, the check below could not tell it from a new one.
    window.Show();
    Step();
    EXPECT_EQ(PlayingSounds(), std::vector<std::string>{}) << "a shown window is left alone";
    EXPECT_EQ(State(window), "Showed");

    window.Hide();
    ASSERT_TRUE(StepUntil([&] { return hidden == round; }, 30));
    EXPECT_FALSE(window.IsShowed()) << "the hide clip leaves the root inactive";
    Step();
    EXPECT_EQ(State(window), "Hided");
    window.Hide();
    // As long as the 30 steps allowed for a hide clip above, so a second run of the clip would
    // have raised its event by now.
    StepSeconds(0.5);
    EXPECT_EQ(hidden, round) << "a hidden window is left alone";
    EXPECT_EQ(shown, round);
  }
}

// The jump goes straight to the resting state, past the clips that carry the end events, so the
// counter stays at 0.
TEST_F(WindowTest, AnInstantShowOrHideJumpsToItsStateWithoutSoundOrEvents) {
  MessageWindow& window = Make<MessageWindow>("windows/message");
  int events = 0;
  window.OnShowingFinished += engine::Lambda([&] { ++events; });
  window.OnHidingFinished += engine::Lambda([&] { ++events; });

  window.Show(true);
  Step();
  EXPECT_EQ(State(window), "Showed");
  EXPECT_TRUE(window.IsShowed());
  EXPECT_EQ(PlayingSounds(), std::vector<std::string>{}) << "an instant show plays no sound";
  window.Hide(true);
  Step();
  EXPECT_EQ(State(window), "Hided");
  EXPECT_FALSE(window.IsShowed());
  // Waits as long as a clip could take, to catch an event that comes late.
  StepSeconds(0.5);
  EXPECT_EQ(events, 0);
  EXPECT_EQ(State(window), "Hided");
}

TEST_F(WindowTest, TheModalWindowAsksAndTellsWhichAnswerWasChosen) {
  ModalWindow& window = Make<ModalWindow>("windows/modal");
  window.UpdateView({"Shall we go on?"});
  EXPECT_EQ(window.sceneObject()
                .transform()
                .Find("root/Question")
                ->GetComponent<engine::TextLabel>()
                ->text(),
            "Shall we go on?");

  // Looked up by the name content uses, so the answers can be sent as messages instead of called
  // directly.
  const engine::TypeInfo* type =
      engine::ProgramTypes::Registry().Find("TuffinWickley.UI.Windows.ModalWindow");
  ASSERT_NE(type, nullptr);
  std::vector<std::string> heard;
  window.OnFirstButtonClicked += engine::Lambda([&] { heard.push_back("first"); });
  window.OnSecondButtonClicked += engine::Lambda([&] { heard.push_back("second"); });
  for (const char* answer : {"SelectFirstAnswer", "SelectSecondAnswer"}) {
    SCOPED_TRACE(answer);
    heard.clear();
    // The previous answer hid the window, and Hide does nothing on a hidden one, so each round has
    // to show it again.
    window.Show(true);
    Step();
    // The buttons reach the answers by name, as content binds them.
    ASSERT_TRUE(type->SendMessage(&window, answer));
    // No step is needed first, since the listener runs inside SendMessage. One side is made a
    // std::string so that the texts are compared and not the pointers.
    EXPECT_EQ(heard, std::vector<std::string>{
                         answer == std::string("SelectFirstAnswer") ? "first" : "second"});
    // An answer hides with the clip, not instantly, so the root stays active for some frames more.
    ASSERT_TRUE(StepUntil([&] { return !window.IsShowed(); }, 30)) << "an answer hides it";
  }

  // Only the canvas group's flag changes, so this works although the window is hidden by now.
  window.SetInteraction(false);
  EXPECT_FALSE(window.GetComponent<engine::CanvasGroup>()->interactable());
  window.SetInteraction(true);
  EXPECT_TRUE(window.GetComponent<engine::CanvasGroup>()->interactable());
}

// Two texts for three labels: indexes 0 and 1 are written, and the third keeps the prefab's
// "three".
TEST_F(WindowTest, AMessageSetsTheLabelsItHasTextsForAndLeavesTheRest) {
  MessageWindow& window = Make<MessageWindow>("windows/message");
  window.UpdateView({{"Hello", "again"}});
  auto text = [&](const char* path) {
    return window.sceneObject().transform().Find(path)->GetComponent<engine::TextLabel>()->text();
  };
  EXPECT_EQ(text("root/One"), "Hello");
  EXPECT_EQ(text("root/Two"), "again");
  EXPECT_EQ(text("root/Three"), "three");
  // With no texts the loop ends before the first label, so the earlier message stays instead of
  // being blanked.
  window.UpdateView({});
  EXPECT_EQ(text("root/One"), "Hello");
}

}  // namespace
}  // namespace TuffinWickley::UI::Windows
