// Animator controllers as content: an animator names one by address and plays it, clip curves
// and events included; a controller or clip that breaks a rule fails the load, naming its file.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "animation_test_support.h"
#include "engine/assets/assets.h"
#include "engine/assets/content_limits.h"
#include "engine/core/transform.h"
#include "engine/testing/content_folder.h"

namespace engine::animation_test {
namespace {

// A ring of four states: Hided and Showed wait for the parameter, Showing and Hiding leave when
// their clip has played through. The clip paths are relative to the controller's folder, so they
// lie under "ui/clips".
constexpr const char* kController = R"({
  "parameters": [{"name": "IsShowed", "type": "Bool"}],
  "layers": [{"name": "Base Layer", "defaultState": "Hided", "states": [
    {"name": "Hided", "clip": "clips/hided.anim.json",
     "transitions": [{"to": "Showing", "conditions": [{"param": "IsShowed", "mode": "If"}]}]},
    {"name": "Showing", "clip": "clips/show.anim.json",
     "transitions": [{"to": "Showed", "hasExitTime": true, "exitTime": 1}]},
    {"name": "Showed", "clip": "clips/showed.anim.json",
     "transitions": [{"to": "Hiding", "conditions": [{"param": "IsShowed", "mode": "IfNot"}]}]},
    {"name": "Hiding", "clip": "clips/hide.anim.json",
     "transitions": [{"to": "Hided", "hasExitTime": true, "exitTime": 1}]}]}]})";

// Makes a clip with one stepped curve that switches the child "root" on or off. Keys are pairs of
// time and value, so "[[0, 1], [0.25, 0]]" keeps it on until 0.25 s and then turns it off.
std::string ActiveClip(const char* length, const char* keys, const char* events = "[]") {
  return std::string(R"({"length": )") + length + R"(, "events": )" + events +
         R"(, "curves": [{"path": "root", "property": "active", "interpolation": "step", "keys": )" +
         keys + "}]}";
}

class AnimatorControllerTest : public AnimatorTest {
 protected:
  void WriteWindow() {
    content.Entry("ui/window", "ui/window.controller.json", "AnimatorController", kController);
    // The two resting states use zero-length clips, which only hold a pose; the compiler counts
    // such a state as one second long.
    content.File("ui/clips/hided.anim.json", ActiveClip("0", "[[0, 0]]"));
    content.File("ui/clips/showed.anim.json", ActiveClip("0", "[[0, 1]]"));
    // The event sits at the very end of the clip, at position 0.25 / 0.25 = 1, so it checks that
    // leaving at exit time 1 does not lose it.
    content.File("ui/clips/show.anim.json",
                 ActiveClip("0.25", "[[0, 1]]", R"([{"time": 0.25, "function": "Mark"}])"));
    content.File("ui/clips/hide.anim.json",
                 ActiveClip("0.25", "[[0, 1], [0.25, 0]]",
                            R"([{"time": 0.25, "function": "Text", "string": "hidden"}])"));
    // The child "root" starts inactive, so the show clip has to change it. The recorder sits
    // beside the animator to hear the clip events.
    content.Entry("ui/panel", "ui/panel.prefab.json", "Template", R"({"objects": [{
        "name": "Panel",
        "components": [{"type": "Engine.Animator", "fields": {"controller": {"$asset": "ui/window"}}},
                       {"type": "Tests.EventRecorder"}],
        "children": [{"name": "root", "active": false}]}]})");
  }

  testing::ContentFolder content;
};

TEST_F(AnimatorControllerTest, AnAnimatorNamingAControllerByAddressPlaysItsStatesCurvesAndEvents) {
  WriteWindow();
  ASSERT_TRUE(content.Open());
  // Two copies are made so that the test can check they share one graph.
  auto first = Assets::InstantiateAsync("ui/panel");
  auto second = Assets::InstantiateAsync("ui/panel");
  Step(2);
  ASSERT_TRUE(first.Result() && second.Result()) << first.error();
  Animator& animator = *first.Result()->GetComponent<Animator>();
  ASSERT_TRUE(animator.controller());
  EXPECT_EQ(animator.controller()->name(), "window");
  EXPECT_EQ(animator.graph(), animator.controller()->graph());
  EXPECT_EQ(second.Result()->GetComponent<Animator>()->graph(), animator.graph())
      << "every copy plays the one graph";
  SceneObject& root = first.Result()->transform().Find("root")->sceneObject();
  EXPECT_EQ(Current(animator), "Hided");
  EXPECT_FALSE(root.activeSelf());

  // Setting the parameter changes no state by itself; the transition is taken in the step that
  // follows.
  animator.SetBool("IsShowed", true);
  Step();
  EXPECT_EQ(Current(animator), "Showing");
  Step();
  EXPECT_TRUE(root.activeSelf()) << "the show clip's curve, from the state's first evaluation";
  // Longer than the 0.25 s show clip, so exit time 1 is passed and the animator moves on to
  // Showed.
  StepSeconds(0.3);
  EXPECT_EQ(Current(animator), "Showed");
  // The second copy's recorder writes to the same journal, but its parameter was never set, so it
  // stays in Hided and adds nothing.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"recorder:Mark"}));

  // The asset may go: the animator keeps the graph it plays.
  Assets::ReleaseInstance(*second.Result());
  Step();
  Assets::UnloadUnused();
  animator.SetBool("IsShowed", false);
  // Time enough for two transitions: out of Showed on the cleared parameter, then out of Hiding
  // once its 0.25 s clip has ended.
  StepSeconds(0.3);
  EXPECT_EQ(Current(animator), "Hided");
  EXPECT_FALSE(root.activeSelf());
  // "hidden" is the event's string, passed on as the argument of Text.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"recorder:Mark", "recorder:Text:hidden"}));
}

struct BadController {
  const char* name;
  // The JSON of the controller itself. `error` below need only be a part of the load's message, so
  // a case can check as little as the file name.
  std::string controller;
  std::string clip;  // ui/clips/broken.anim.json
  const char* error;
};

// Gives the smallest controller that refers to a clip, so a failure comes from the clip or its
// path.
std::string OneState(const std::string& clip) {
  return R"({"layers": [{"name": "Base Layer", "states": [{"name": "A", "clip": ")" + clip +
         "\"}]}]}";
}

TEST_F(AnimatorControllerTest, AControllerOrClipThatBreaksARuleFailsTheLoadNamingTheFile) {
  // Each case breaks one rule. The oversized clip is one byte over the limit and the deep one is
  // 200 nested arrays, while the transition to "B" is turned down when the graph is compiled.
  const std::vector<BadController> cases = {
      {"controller with an unknown key", R"({"layers": [], "layer": []})", "",
       "ui/bad.controller.json: unknown key 'layer'"},
      {"transition to no state",
       R"({"layers": [{"name": "L", "states": [{"name": "A", "transitions": [{"to": "B"}]}]}]})",
       "", "ui/bad.controller.json"},
      {"clip with an unknown key", OneState("clips/broken.anim.json"),
       R"({"length": 1, "lenght": 2})", "ui/clips/broken.anim.json: unknown key 'lenght'"},
      {"clip outside the folder", OneState("../window.anim.json"), "",
       "clip '../window.anim.json' must be a path inside the controller's folder"},
      {"missing clip", OneState("clips/none.anim.json"), "",
       "ui/clips/none.anim.json: cannot be read"},
      {"clip over the content limit", OneState("clips/broken.anim.json"),
       std::string(content_limits::kMaxFileBytes + 1, ' '),
       "ui/clips/broken.anim.json: cannot be read (File too large)"},
      {"clip nested too deep", OneState("clips/broken.anim.json"),
       std::string(200, '[') + std::string(200, ']'), "ui/clips/broken.anim.json: nested deeper"},
  };
  for (const BadController& bad : cases) {
    SCOPED_TRACE(bad.name);
    // A new folder for each case, so no file from an earlier one can satisfy or upset the load.
    testing::ContentFolder folder;
    folder.Entry("ui/bad", "ui/bad.controller.json", "AnimatorController", bad.controller);
    // An empty clip text means the file is not written, as in the cases that do not refer to it.
    if (!bad.clip.empty()) folder.File("ui/clips/broken.anim.json", bad.clip);
    // This file does exist outside "ui", so the case with "../window.anim.json" fails because of
    // the path rule and not because the file is missing.
    folder.File("window.anim.json", R"({"length": 1})");
    ASSERT_TRUE(folder.Open());
    auto load = Assets::LoadAssetAsync<AnimatorController>("ui/bad");
    Step(2);
    // A bad file still completes the load: it ends with an empty result and an error text instead
    // of staying pending.
    ASSERT_TRUE(load.IsDone());
    EXPECT_FALSE(load.Result());
    EXPECT_NE(load.error().find(bad.error), std::string::npos) << load.error();
  }
}

}  // namespace
}  // namespace engine::animation_test
