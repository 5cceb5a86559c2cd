/*
 * Applies a series of oversized or out-of-range edits to one live polygon collider and checks
 * after each that an error was logged and the shape is unchanged. The cases share the collider, so
 * each starts from the square that the case before it must have left intact.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/log/log_capture.h"
#include "engine/physics2d/physics2d.h"
#include "engine/physics2d/polygon_collider2d.h"
#include "engine/testing/test_engine.h"

namespace engine {
namespace {

using PolygonCollider2DTest = testing::TestEngine;

// Paths are content: a list, a path or an index past the limits is refused with a logged error,
// and the collider keeps the shape it had.
TEST_F(PolygonCollider2DTest, PathsPastTheLimitsAreRefusedAndTheShapeIsKept) {
  auto& polygon = SceneObject::Create("piece").AddComponent<PolygonCollider2D>();
  const std::vector<Vec2> square{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  polygon.SetPath(0, square);

  struct Case {
    const char* what;
    void (*apply)(PolygonCollider2D&);
  };
  const Case cases[] = {
      {"too many paths",
       [](PolygonCollider2D& p) {
         p.SetPaths(std::vector<std::vector<Vec2>>(PolygonCollider2D::kMaxPaths + 1));
       }},
      {"too many points",
       [](PolygonCollider2D& p) {
         p.SetPath(0, std::vector<Vec2>(PolygonCollider2D::kMaxPointsPerPath + 1));
       }},
      {"an index past the last path allowed",
       [](PolygonCollider2D& p) {
         p.SetPath(PolygonCollider2D::kMaxPaths, {{0, 0}, {1, 0}, {0, 1}});
       }},
      {"the largest index (a -1 passed as an index)",
       [](PolygonCollider2D& p) {
         // Adding one to this index wraps to zero, so a limit check written as index + 1 would let
         // it through.
         p.SetPath(std::numeric_limits<std::size_t>::max(), {{0, 0}, {1, 0}, {0, 1}});
       }},
      {"a path count past the limit",
       [](PolygonCollider2D& p) { p.SetPathCount(PolygonCollider2D::kMaxPaths + 1); }},
  };
  for (const Case& c : cases) {
    // Cleared first, so that the error found below comes from this case.
    logs().Clear();
    c.apply(polygon);
    EXPECT_TRUE(logs().Contains(LogLevel::Error, "past the limit")) << c.what;
    // Ends the test on failure, since reading path 0 and the later cases presume a single path.
    ASSERT_EQ(polygon.pathCount(), 1u) << c.what;
    EXPECT_EQ(polygon.GetPath(0), square) << c.what;
    EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0.5f}), &polygon) << c.what;
  }
  logs().Clear();
}

}  // namespace
}  // namespace engine
