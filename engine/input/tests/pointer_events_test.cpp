/*
 * Checks which object PointerEvents::ExecuteClick picks when it climbs from the hit object. Each
 * recorder logs its label and the pointer id, so the log shows who was called, in what order and
 * with which event.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/scene_object.h"
#include "engine/input/pointer_events.h"
#include "engine/testing/test_engine.h"

namespace engine {
namespace {

class ClickRecorder : public Behaviour, public IOnPointerClick {
  ENGINE_COMPONENT(ClickRecorder, "Engine.Tests.ClickRecorder");

 public:
  std::vector<std::string>* log = nullptr;
  std::string label;
  void OnPointerClick(const PointerEvent& event) override {
    // Uses the log unchecked, so recorders are made through AddRecorder, which sets it.
    log->push_back(label + ":" + std::to_string(event.pointerId));
  }
};

class PointerEventsTest : public testing::TestEngine {
 protected:
  ClickRecorder& AddRecorder(SceneObject& object, std::string label) {
    ClickRecorder& recorder = object.AddComponent<ClickRecorder>();
    recorder.log = &log;
    recorder.label = std::move(label);
    return recorder;
  }
  std::vector<std::string> log;
};

TEST_F(PointerEventsTest, TheNearestObjectWithALiveHandlerGetsTheClick) {
  SceneObject& root = SceneObject::Create("root");
  SceneObject& middle = SceneObject::Create("middle", root.transform());
  SceneObject& hit = SceneObject::Create("hit", middle.transform());
  AddRecorder(root, "root");
  AddRecorder(middle, "middle a");
  AddRecorder(middle, "middle b");
  // Disabled, so the search has to pass the hit object by although it has a handler.
  AddRecorder(hit, "hit").SetEnabled(false);

  PointerEvent event;
  event.pointerId = 3;
  EXPECT_TRUE(PointerEvents::ExecuteClick(hit, event));
  // Both handlers on middle are called, in the order they were added, and root gets nothing
  // because the climb stops there.
  EXPECT_EQ(log, (std::vector<std::string>{"middle a:3", "middle b:3"}));
}

TEST_F(PointerEventsTest, AClickWithoutAnyHandlerIsNotHandled) {
  SceneObject& hit = SceneObject::Create("hit");
  EXPECT_FALSE(PointerEvents::ExecuteClick(hit, PointerEvent{}));
  AddRecorder(hit, "inactive");
  // The handler itself stays enabled; its object being inactive is enough to keep the click from
  // it.
  hit.SetActive(false);
  EXPECT_FALSE(PointerEvents::ExecuteClick(hit, PointerEvent{}));
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace engine
