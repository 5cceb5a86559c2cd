/*
 * Writes prefab and project files into a temporary content folder, opens it and checks what
 * physics makes of them. Load is the common path: it stores the text, opens the folder,
 * instantiates the prefab and syncs the transforms, after which Under can ask which objects lie at
 * a point. The remaining tests cover limits and the layer collision matrix, which belongs to the
 * project that is open and not to a scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/scene_object.h"
#include "engine/log/log_capture.h"
#include "engine/physics2d/body2d.h"
#include "engine/physics2d/box_collider2d.h"
#include "engine/physics2d/capsule_collider2d.h"
#include "engine/physics2d/circle_collider2d.h"
#include "engine/physics2d/physics2d.h"
#include "engine/physics2d/polygon_collider2d.h"
#include "engine/testing/content_folder.h"
#include "engine/testing/test_engine.h"

namespace engine {
namespace {

// One object of each shape, as content authors them; the queries must see what was written.
constexpr const char* kShapes = R"({"objects": [{"name": "Shapes", "children": [
  {"name": "Box", "layer": 8, "transform": {"p": [-6, 0, 0]},
   "components": [{"type": "Engine.BoxCollider2D",
                   "fields": {"size": [2, 1], "offset": [0, 3], "isTrigger": true}},
                  {"type": "Engine.Body2D",
                   "fields": {"bodyType": 1, "velocity": [1, 0], "gravityScale": 0.5}}]},
  {"name": "Circle", "transform": {"p": [-2, 0, 0]},
   "components": [{"type": "Engine.CircleCollider2D", "fields": {"radius": 1.5}}]},
  {"name": "Capsule", "transform": {"p": [2, 0, 0]},
   "components": [{"type": "Engine.CapsuleCollider2D",
                   "fields": {"size": [3, 1], "direction": 1}}]},
  {"name": "Ring", "transform": {"p": [6, 0, 0]},
   "components": [{"type": "Engine.PolygonCollider2D", "fields": {"paths": [
     [[-1, -1], [1, -1], [1, 1], [-1, 1]],
     [[-0.5, -0.5], [0.5, -0.5], [0.5, 0.5], [-0.5, 0.5]]]}}]},
  {"name": "Off", "transform": {"p": [0, -4, 0]},
   "components": [{"type": "Engine.BoxCollider2D", "enabled": false}]}]}]})";

class Physics2DContentTest : public testing::TestEngine {
 protected:
  SceneObject& Load(const std::string& text, const std::string& project = {}) {
    // Both files have to be in the folder before Open, which is when the project's physics
    // settings are applied.
    content.Entry("shapes", "shapes.prefab.json", "Template", text);
    if (!project.empty()) content.File("project.json", project);
    EXPECT_TRUE(content.Open());
    // With no added latency, the single Step below is enough for the instantiation to finish.
    Assets::SetLoadLatencyFrames(0);
    auto made = Assets::InstantiateAsync("shapes");
    Step();
    EXPECT_EQ(made.Status(), LoadStatus::Succeeded) << made.error();
    // The queries run without a physics step in between, so the new objects' transforms are handed
    // to physics here.
    Physics2D::SyncTransforms();
    return *made.Result();
  }

  // The names of what lies under a point, in the query's order.
  static std::vector<std::string> Under(Vec2 point) {
    std::vector<std::string> names;
    for (Collider2D* collider : Physics2D::OverlapPointAll(point)) {
      names.push_back(collider->sceneObject().name());
    }
    return names;
  }

  testing::ContentFolder content;
};

using Names = std::vector<std::string>;

TEST_F(Physics2DContentTest, TheQueriesSeeTheShapesContentWrote) {
  SceneObject& shapes = Load(kShapes);
  struct Case {
    Vec2 point;
    Names under;
  };
  // The points sit just inside or outside an edge. The box is centred at (-6, 3) and covers x -7
  // to -5 and y 2.5 to 3.5, so (-6, 3.4) hits and x = -4.9 misses. The circle reaches x = -2 + 1.5
  // = -0.5. The capsule reaches x = 2 + 1.5 = 3.5 but only y = 0.5, so (2, 0.7) misses. The ring
  // is solid from x = 6.5 to 7, which holds 6.8.
  for (const Case& c : {
           Case{{-6.0f, 3.4f}, {"Box"}},                      // the offset moves the box up
           Case{{-6.0f, 0.0f}, {}}, Case{{-4.9f, 3.0f}, {}},  // 2 wide: half of it is 1
           Case{{-0.7f, 0.0f}, {"Circle"}}, Case{{3.4f, 0.0f}, {"Capsule"}},  // horizontal, 3 long
           Case{{2.0f, 0.7f}, {}}, Case{{6.8f, 0.0f}, {"Ring"}},
           Case{{6.0f, 0.0f}, {}},   // the hole
           Case{{0.0f, -4.0f}, {}},  // switched off in content
       }) {
    SCOPED_TRACE(std::to_string(c.point.x) + ", " + std::to_string(c.point.y));
    EXPECT_EQ(Under(c.point), c.under);
  }
  SceneObject& box = shapes.transform().GetChild(0).sceneObject();
  EXPECT_EQ(box.layer(), 8);
  EXPECT_TRUE(box.GetComponent<BoxCollider2D>()->isTrigger());
  // The same point found the box above; a mask of layer 3 alone leaves out layer 8.
  EXPECT_TRUE(Physics2D::OverlapPointAll({-6.0f, 3.4f}, LayerMask::Of({3})).empty());
  const Body2D& body = *box.GetComponent<Body2D>();
  EXPECT_EQ(body.bodyType(), BodyType2D::Kinematic);
  EXPECT_EQ(body.velocity(), Vec2(1.0f, 0.0f));
  EXPECT_EQ(body.gravityScale(), 0.5f);
}

TEST_F(Physics2DContentTest, PolygonPathsPastTheLimitAreDroppedWithALoggedError) {
  std::string paths;
  // The <= writes one path more than the limit, each of them a valid triangle, so the count is the
  // sole reason to refuse them.
  for (std::size_t i = 0; i <= PolygonCollider2D::kMaxPaths; ++i) {
    paths += std::string(i == 0 ? "" : ",") + "[[0,0],[1,0],[0,1]]";
  }
  // Capturing starts before Load because the error is logged while the content loads.
  LogCapture log;
  SceneObject& shapes = Load(R"({"objects": [{"name": "Many", "components": [
      {"type": "Engine.PolygonCollider2D", "fields": {"paths": [)" +
                             paths + "]}}]}]}");
  // All the paths are dropped, not just the surplus one.
  EXPECT_EQ(shapes.GetComponent<PolygonCollider2D>()->pathCount(), 0u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "past the limit"));
}

TEST_F(Physics2DContentTest, TheProjectSetsTheLayerCollisionMatrixAndAnotherFolderResetsIt) {
  Load(kShapes, R"({"physics2d": {"ignoreLayerCollisions": [
      {"layerA": 8, "layerB": 9}, {"layerA": 31, "layerB": 31}]}})");
  // A pair is written once and holds in both orders. A layer may also be paired with itself, as 31
  // is, while 8 still collides with 8.
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(8, 9));
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(9, 8));
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(31, 31));
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(8, 8));

  // The fixture's folder still exists at this point; opening another one is what replaces the
  // matrix.
  testing::ContentFolder plain;
  ASSERT_TRUE(plain.Open());
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(8, 9)) << "a folder without them collides all";
}

TEST_F(Physics2DContentTest, ALayerOutsideTheMatrixIsRefusedWithTheDefaults) {
  // Layer 31 is accepted in the test above, so 32 is the first value past the top and -1 the first
  // below zero.
  for (const char* bad : {R"({"layerA": 8, "layerB": 32})", R"({"layerA": -1, "layerB": 0})"}) {
    SCOPED_TRACE(bad);
    LogCapture log;
    testing::ContentFolder folder;
    // A valid pair comes first. The error must therefore name entry [1], and the pair (1, 2) shows
    // that one bad entry discards the good ones as well.
    folder.File("project.json", std::string(R"({"physics2d": {"ignoreLayerCollisions": [)") +
                                    R"({"layerA": 1, "layerB": 2}, )" + bad + "]}}");
    EXPECT_FALSE(folder.Open());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "physics2d.ignoreLayerCollisions[1]"));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(1, 2)) << "the defaults are used";
  }
}

}  // namespace
}  // namespace engine
