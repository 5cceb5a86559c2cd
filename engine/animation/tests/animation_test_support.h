/*
 * Recorders append lines to one journal shared by the whole process, so a test can compare the
 * order of events across components and states in a single vector. The fixture empties it in
 * SetUp, registers the test types and lends its registry to Animator, then takes the registry back
 * in TearDown. Tests build on the fixture by making animators and asking it for state names and
 * log counts.
 */
#pragma once

// Shared fixture and test types: an engine per test, a registry holding the animation types and
// the recorders below, and helpers to make an animator on a fresh object.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/animation/animator_graph_builder.h"
#include "engine/animation/animator_view.h"
#include "engine/animation/state_behaviour.h"
#include "engine/core/scene_object.h"
#include "engine/log/log_capture.h"
#include "engine/math/color.h"
#include "engine/reflect/type_registry.h"
#include "engine/testing/test_engine.h"

namespace engine::animation_test {

// Everything the recorders hear, in order, as readable lines: "Mark", "Text:hello", ...
inline std::vector<std::string>& Journal() {
  // Created on first use; as the function is inline, each source file that includes it gets the
  // same vector.
  static std::vector<std::string> journal;
  return journal;
}

// A component with every kind of message handler.
class EventRecorder : public Behaviour {
  ENGINE_COMPONENT(EventRecorder, "Tests.EventRecorder");

 public:
  explicit EventRecorder(std::string label = "recorder") : _label(std::move(label)) {}

  // The names given here are how content reaches the members: a curve can drive
  // "Tests.EventRecorder.tint.r", and a clip event can call "Mark". The fields cover a float, an
  // integer, a bool and a colour.
  static void Describe(TypeBuilder<EventRecorder>& b) {
    b.name("Tests.EventRecorder")
        .field("amount", &EventRecorder::amount)
        .field("count", &EventRecorder::count)
        .field("flag", &EventRecorder::flag)
        .field("tint", &EventRecorder::tint)
        .message("Mark", &EventRecorder::Mark)
        .message("Text", &EventRecorder::Text)
        .message("Number", &EventRecorder::Number)
        .message("Amount", &EventRecorder::Amount);
  }

  void Mark() { Journal().push_back(_label + ":Mark"); }
  void Text(const std::string& text) { Journal().push_back(_label + ":Text:" + text); }
  void Number(int value) { Journal().push_back(_label + ":Number:" + std::to_string(value)); }
  // std::to_string prints a float with six decimals, so 0.5 is recorded as "0.500000".
  void Amount(float value) { Journal().push_back(_label + ":Amount:" + std::to_string(value)); }

  float amount = 0.0f;
  int count = 0;
  bool flag = false;
  Color tint{};

 private:
  std::string _label;
};

// A state behaviour that writes "enter <state>@<normalized time>" and "exit <state>".
class RecordingBehaviour : public StateBehaviour {
 public:
  static constexpr std::string_view kTypeName = "Tests.RecordingBehaviour";
  static void Describe(TypeBuilder<RecordingBehaviour>& b) { b.base<StateBehaviour>(); }

  // Counts creations and is not lowered on destruction; SetUp sets it back to zero.
  RecordingBehaviour() { ++instances; }

  // Writes "enter <state> layer <n>", with the state's name looked up from its full-path hash.
  void OnStateEnter(Animator& animator, const AnimatorStateInfo& info, int layer) override {
    Journal().push_back("enter " +
                        testing::AnimatorView::StateName(animator, layer, info.fullPathHash) +
                        " layer " + std::to_string(layer));
  }
  void OnStateExit(Animator& animator, const AnimatorStateInfo& info, int layer) override {
    Journal().push_back("exit " +
                        testing::AnimatorView::StateName(animator, layer, info.fullPathHash));
  }

  static inline int instances = 0;
};

class AnimatorTest : public testing::TestEngine {
 protected:
  void SetUp() override {
    TestEngine::SetUp();
    // The journal and the instance count are static and would otherwise carry over from the
    // previous test. The registry is a member, and googletest makes a new fixture for each test,
    // so the types are registered into a fresh one.
    Journal().clear();
    RecordingBehaviour::instances = 0;
    RegisterEngineAnimationTypes(_registry);
    _registry.Register<EventRecorder>();
    _registry.Register<RecordingBehaviour>();
    Animator::SetTypeRegistry(&_registry);
  }
  void TearDown() override {
    // Animator holds a pointer to this fixture's member, so it must be cleared before the fixture
    // is destroyed.
    Animator::SetTypeRegistry(nullptr);
    TestEngine::TearDown();
  }

  // An animator playing `graph` on a new active object.
  Animator& MakeAnimator(std::shared_ptr<const AnimatorGraph> graph,
                         std::string name = "Animated") {
    SceneObject& object = SceneObject::Create(std::move(name));
    Animator& animator = object.AddComponent<Animator>();
    // The graph is compiled here, so one that breaks a rule fails at this call.
    animator.SetGraph(std::move(graph));
    return animator;
  }

  std::string Current(const Animator& animator, int layer = 0) {
    return testing::AnimatorView::CurrentStateName(animator, layer);
  }

  std::size_t CountLogs(LogLevel level, std::string_view text) {
    std::size_t count = 0;
    for (const LogRecord& record : logs().Records()) {
      // The level must match exactly, while the text may stand anywhere in the message; an empty
      // text counts each record of that level.
      if (record.level == level && record.message.find(text) != std::string::npos) ++count;
    }
    return count;
  }

  TypeRegistry _registry;
};

}  // namespace engine::animation_test
