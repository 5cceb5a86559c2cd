/*
 * Checks reading controllers and clips from JSON, both from text and from files on disk. The
 * fixture supplies a clip source that knows a single clip, so most tests need no files; only the
 * last one writes a temporary folder. One test plays the loaded graph from state to state, which
 * shows that parameters, conditions, speeds and events survive the reading. Bad documents must end
 * in an AnimationError whose text tells where the mistake is.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "animation_test_support.h"
#include "engine/animation/animation_error.h"
#include "engine/animation/animator_json.h"

namespace engine::animation_test {
namespace {

// Covers the different ways to give a state its content: a clip by reference, a clip written
// inline, and just a length with no clip. It also has a state inside a sub-machine, which the
// any-state transition addresses by the dotted path Extra.Deep.
constexpr const char* kWindowController = R"({
  "name": "Window",
  "parameters": [
    {"name": "IsShowed", "type": "Bool"},
    {"name": "Speed", "type": "Float", "default": 1.5},
    {"name": "Level", "type": "Int", "default": 2},
    {"name": "Pressing", "type": "Trigger"}
  ],
  "layers": [{
    "name": "Base Layer",
    "defaultState": "Hided",
    "states": [
      {"name": "Hided", "clip": "hided.anim.json", "behaviours": ["Tests.RecordingBehaviour"],
       "transitions": [{"to": "Showing", "conditions": [{"param": "IsShowed", "mode": "If"}]}]},
      {"name": "Showing", "speedParam": "Speed", "tag": "Moving",
       "clip": {"length": 0.5, "events": [{"time": 0.5, "function": "Text", "string": "shown"}]},
       "transitions": [{"to": "Showed", "hasExitTime": true, "exitTime": 1}]},
      {"name": "Showed", "loop": true, "length": 2}
    ],
    "subMachines": [{"name": "Extra", "states": [{"name": "Deep"}]}],
    "anyStateTransitions": [{"to": "Extra.Deep", "conditions": [{"param": "Level", "mode": "Equals", "threshold": 5}],
                             "duration": 0.25}]
  }]
})";

// A clip of zero length with one key, written as [time, value]. It is enough to switch root off as
// soon as the state plays.
constexpr const char* kHidedClip = R"({
  "length": 0,
  "curves": [{"path": "root", "property": "active", "interpolation": "step", "keys": [[0, 0]]}]
})";

class JsonTest : public AnimatorTest {
 protected:
  // Stands in for the file system. Returning null for other references is what leads to the "not
  // found" error checked below.
  ClipSource Clips() {
    return [](std::string_view reference) -> std::shared_ptr<const AnimationClip> {
      if (reference == "hided.anim.json") return ReadAnimationClip(kHidedClip, reference);
      return nullptr;
    };
  }

  // Returns the text of the AnimationError, or "no error" if the controller was accepted, so that
  // a search for the wanted message fails in that case too. Exceptions of other types pass through
  // to the test framework.
  std::string ErrorOf(const std::string& controller) {
    try {
      ReadAnimatorGraph(controller, "test.controller.json", _registry, Clips());
    } catch (const AnimationError& error) {
      return error.what();
    }
    return "no error";
  }
};

TEST_F(JsonTest, AControllerReadsIntoAPlayableGraph) {
  auto graph = ReadAnimatorGraph(kWindowController, "window.controller.json", _registry, Clips());
  // An ASSERT, since the lines below index into layers.
  ASSERT_EQ(graph->layers.size(), 1u);
  // The name comes from the reference hided.anim.json with its suffix removed.
  EXPECT_EQ(graph->layers[0].states[0].clip->name, "hided");
  EXPECT_EQ(graph->layers[0].states[1].clip->name, "Showing")
      << "an inline clip is named after its state";

  Animator& animator = MakeAnimator(graph);
  animator.sceneObject().AddComponent<EventRecorder>();
  // The name must match the curve's path, in lower case. Otherwise nothing would switch this
  // object off.
  SceneObject& root = SceneObject::Create("root", animator.transform());
  EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 1.5f);
  EXPECT_EQ(animator.GetInteger("Level"), 2);

  animator.Update(0.0f);
  EXPECT_FALSE(root.activeSelf());
  EXPECT_EQ(Journal(), (std::vector<std::string>{"enter Hided layer 0"}));

  animator.SetBool("IsShowed", true);
  // An update of no length is enough to take a transition whose condition holds.
  animator.Update(0.0f);
  EXPECT_EQ(Current(animator), "Showing");
  EXPECT_TRUE(animator.GetCurrentStateInfo(0).IsTag("Moving"));
  animator.Update(0.2f);  // speed 1.5: 0.3 s of the 0.5 s clip
  EXPECT_NEAR(animator.GetCurrentStateInfo(0).normalizedTime, 0.6f, 1e-5f);
  // Another 0.3 s of clip time brings the total to 0.6 s, past the 0.5 s length. That meets exit
  // time 1 and also sends the event at the very end of the clip.
  animator.Update(0.2f);
  EXPECT_EQ(Current(animator), "Showed");
  EXPECT_EQ(Journal().back(), "recorder:Text:shown");

  // Level started at 2, so the any-state transition could not fire before this point.
  animator.SetInteger("Level", 5);
  animator.Update(0.3f);
  // The first step starts the 0.25 s transition and this one outlasts it, so Deep is the current
  // state afterwards.
  animator.Update(0.3f);
  EXPECT_EQ(testing::AnimatorView::CurrentStatePath(animator), "Base Layer.Extra.Deep");
}

TEST_F(JsonTest, ErrorsNameTheFileThePlaceAndTheKey) {
  // The message may be just a part of the full error text, as it is searched for and not compared.
  // Some cases leave out the file name for that reason.
  struct Case {
    std::string controller;
    std::string message;
  };
  // Places are written as a path of keys with indices from zero. Mistakes at the top level, such
  // as the key extra or broken JSON, have only the file name in front.
  const Case cases[] = {
      {R"({"layers": [{"name": "L", "states": [{"name": "A", "spead": 2}]}]})",
       "test.controller.json: layers[0].states[0]: unknown key 'spead'"},
      {R"({"layers": [{"name": "L", "states": [{"name": "A", "transitions": [{"to": "B"}]}]}]})",
       "test.controller.json: layers[0].states[0].transitions[0]: target state 'B' is not a state "
       "of the layer"},
      {R"({"layers": [{"name": "L", "states": [{"name": "A", "transitions": [{"to": "A",
           "conditions": [{"param": "Go", "mode": "If"}]}]}]}]})",
       "layers[0].states[0].transitions[0].conditions[0]: parameter 'Go' is not declared"},
      {R"({"parameters": [{"name": "N", "type": "Int"}], "layers": [{"name": "L", "states": [{"name": "A",
           "transitions": [{"to": "A", "conditions": [{"param": "N", "mode": "If"}]}]}]}]})",
       "mode If does not apply to the Int parameter 'N'"},
      {R"({"layers": [{"name": "L", "states": [{"name": "A", "behaviours": ["Game.Unknown"]}]}]})",
       "layers[0].states[0].behaviours[0]: behaviour type 'Game.Unknown' is not registered"},
      {R"({"layers": [{"name": "L", "states": [{"name": "A", "behaviours": ["Tests.EventRecorder"]}]}]})",
       "'Tests.EventRecorder' is not a state behaviour type"},
      {R"({"layers": [{"name": "L", "states": [{"name": "A", "clip": "missing.anim.json"}]}]})",
       "layers[0].states[0]: clip 'missing.anim.json' not found"},
      {R"({"layers": [{"name": "L", "defaultState": "Z", "states": [{"name": "A"}]}]})",
       "layers[0]: default state 'Z' is not a state of the layer"},
      {R"({"layers": [{"name": "L", "states": [{"name": "A"}, {"name": "A"}]}]})",
       "state 'A' is declared twice"},
      {R"({"parameters": [{"name": "P", "type": "Vector"}], "layers": []})",
       "parameters[0]: 'Vector' is not a valid type"},
      {R"({"layers": [{"name": "L", "states": [{"name": "A", "speed": "fast"}]}]})",
       "'speed' must be a number"},
      {R"({"layers": [{"name": "L", "states": [{"name": "A", "clip": {"length": 1, "curves": [{"property": "active",
           "keys": [[0]]}]}}]}]})",
       "layers[0].states[0].clip.curves[0].keys[0]: a key is [time, value]"},
      {R"({"layers": [})", "test.controller.json: not valid JSON"},
      {R"({"layers": [{"name": "L"}], "extra": 1})", "test.controller.json: unknown key 'extra'"},
  };
  for (const Case& c : cases) {
    EXPECT_NE(ErrorOf(c.controller).find(c.message), std::string::npos)
        << "got: " << ErrorOf(c.controller) << "\nwanted: " << c.message;
  }
}

TEST_F(JsonTest, ClipsReadEventsWithEachKindOfArgument) {
  // The events are listed out of order, at 0.75, 0.25 and 0.5, so the indices below hold only if
  // the reader sorts them: Number, Mark, Amount.
  auto clip = ReadAnimationClip(R"({"length": 1, "loop": true, "events": [
      {"time": 0.75, "function": "Amount", "float": 0.5},
      {"time": 0.25, "function": "Number", "int": 4},
      {"time": 0.5, "function": "Mark"}]})",
                                "clips/wave.anim.json");
  // Both the folder and the .anim.json suffix are dropped from the reference.
  EXPECT_EQ(clip->name, "wave");
  EXPECT_TRUE(clip->loop);
  ASSERT_EQ(clip->events.size(), 3u);
  EXPECT_EQ(clip->events[0].function, "Number") << "sorted by time";
  EXPECT_EQ(std::get<int>(clip->events[0].argument), 4);
  // Mark has no argument key, which reads as monostate and not as a zero or an empty string.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(clip->events[1].argument));
  EXPECT_FLOAT_EQ(std::get<float>(clip->events[2].argument), 0.5f);

  try {
    ReadAnimationClip(
        R"({"length": 1, "events": [{"time": 0, "function": "F", "int": 1, "string": "x"}]})",
        "x.anim.json");
    // Reached only when the reader accepts the event instead of throwing.
    FAIL() << "two arguments were accepted";
  } catch (const AnimationError& error) {
    EXPECT_NE(std::string(error.what()).find("x.anim.json: events[0]: an event takes one of"),
              std::string::npos);
  }
}

TEST_F(JsonTest, LoadingFromFilesReadsClipsBesideTheControllerOnlyOnce) {
  // The process id keeps test processes that run at the same time out of each other's folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("anim-json-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  auto write = [&](const char* name, const std::string& text) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement
    // and can be read right after.
    std::ofstream(folder / name) << text;
  };
  write("hided.anim.json", kHidedClip);
  write("window.controller.json", R"({"layers": [{"name": "Base Layer", "states": [
      {"name": "A", "clip": "hided.anim.json"}, {"name": "B", "clip": "hided.anim.json"}]}]})");
  // This reference climbs out of the controller's folder, and loading it must fail.
  write("escape.controller.json", R"({"layers": [{"name": "Base Layer", "states": [
      {"name": "A", "clip": "../hided.anim.json"}]}]})");

  auto graph = LoadAnimatorGraph(folder / "window.controller.json", _registry);
  // The document has no name key, so the name is taken from window.controller.json.
  EXPECT_EQ(graph->name, "window");
  // Compares the pointers: both states must share one clip object, not hold two equal ones.
  EXPECT_EQ(graph->layers[0].states[0].clip, graph->layers[0].states[1].clip);
  EXPECT_THROW(LoadAnimatorGraph(folder / "escape.controller.json", _registry), AnimationError);
  // A controller file that does not exist is reported with the same error type.
  EXPECT_THROW(LoadAnimatorGraph(folder / "none.controller.json", _registry), AnimationError);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace engine::animation_test
