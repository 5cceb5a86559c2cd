/*
 * Checks that an event system's drag threshold and a raycaster's layer mask can be set in a
 * template's JSON. The test writes a stage into a content folder, instantiates it through Assets
 * and reads the values back from the components. It then casts a ray to see that the mask takes
 * effect.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/scene_object.h"
#include "engine/graphics/camera.h"
#include "engine/input/collider_raycaster.h"
#include "engine/input/event_system.h"
#include "engine/input/raycast_result.h"
#include "engine/testing/content_folder.h"
#include "engine/testing/test_engine.h"

namespace engine {
namespace {

class InputContentTest : public testing::TestEngine {};

// A camera whose raycaster sees layer 8 only, over two boxes at one spot on layers 8 and 3.
TEST_F(InputContentTest, TheEventSystemAndTheRaycastersMaskAreAuthoredInTemplates) {
  testing::ContentFolder content;
  content.Entry("stage", "stage.prefab.json", "Template", R"({"objects": [{"name": "Stage",
    "children": [
      {"name": "Camera", "transform": {"p": [0, 0, -10]},
       "components": [{"type": "Engine.Camera", "fields": {"orthographic": true, "orthographicSize": 5}},
                      {"type": "Engine.ColliderRaycaster", "fields": {"eventMask": {"value": 256}}}]},
      {"name": "Events", "components": [{"type": "Engine.EventSystem", "fields": {"dragThreshold": 24}}]},
      {"name": "Seen", "layer": 8, "components": [{"type": "Engine.BoxCollider2D"}]},
      {"name": "Unseen", "layer": 3, "components": [{"type": "Engine.BoxCollider2D"}]}]}]})");
  ASSERT_TRUE(content.Open());
  // With no latency, the single Step below is enough for the load to finish.
  Assets::SetLoadLatencyFrames(0);
  auto made = Assets::InstantiateAsync("stage");
  Step();
  ASSERT_EQ(made.Status(), LoadStatus::Succeeded) << made.error();
  const SceneObject& stage = *made.Result();
  EXPECT_EQ(stage.GetComponentInChildren<EventSystem>()->dragThreshold(), 24.0f);
  auto& raycaster = *stage.GetComponentInChildren<ColliderRaycaster>();
  // The template's 256 is 1 shifted left by 8, the bit of layer 8.
  EXPECT_EQ(raycaster.eventMask(), LayerMask::Of({8}));
  // Neither box has a transform in the template, so both sit at the origin and this one screen
  // point meets them both.
  const Vec3 screen = raycaster.eventCamera()->WorldToScreenPoint({0, 0, 0});
  std::vector<RaycastResult> hits;
  // Asked directly, without the event system, so that only the mask can leave out the box on layer
  // 3.
  raycaster.Raycast({screen.x, screen.y}, hits);
  std::vector<std::string> names;
  for (const RaycastResult& hit : hits) names.push_back(hit.object->name());
  EXPECT_EQ(names, std::vector<std::string>{"Seen"});
}

}  // namespace
}  // namespace engine
