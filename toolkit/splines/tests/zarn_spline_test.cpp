/*
 * Checks the spline component against the geometry it is copied to and from, and against its saved
 * form. The copy tests place the component under a transformed parent, where local and world
 * results differ, or start from values unlike the defaults, so that a field which is skipped or
 * wrongly overwritten shows up. The last tests go through JSON, where loading also enforces the
 * limit on detail.
 */
#include "toolkit/splines/zarn_spline.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/math/quat.h"
#include "engine/serialize/json_utility.h"
#include "engine/testing/test_engine.h"
#include "spline_test_support.h"

namespace Zarn::Splines {
namespace {

using Core::ZarnSplineGeometry;
using Core::ZarnSplinePoint;
using Core::ZarnSplinePointType;
using engine::Vec3;
using Zarn::Splines::testing::Near;
using Zarn::Splines::testing::Point;

class ZarnSplineTest : public engine::testing::TestEngine {
 protected:
  // A spline under a moved, scaled parent, itself turned a quarter about z.
  ZarnSpline& TurnedSpline() {
    // The child has only a rotation of its own; the scale and the offset come from the parent. A
    // world copy that used just the child's local transform would miss both.
    engine::SceneObject& parent = engine::SceneObject::Create("Letter");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    engine::SceneObject& child = engine::SceneObject::Create("Stroke", parent.transform());
    child.transform().SetLocalRotation(engine::Quat::Euler(0, 0, 90));
    return child.AddComponent<ZarnSpline>();
  }
};

TEST_F(ZarnSplineTest, AuthoredDefaults) {
  const ZarnSpline& spline = engine::SceneObject::Create("Stroke").AddComponent<ZarnSpline>();
  // This must stop the test on failure, since the next lines index both points.
  ASSERT_EQ(spline.points.size(), 2u);
  EXPECT_TRUE(Near(spline.points[0].position, {-1, 0, 0}));
  EXPECT_TRUE(Near(spline.points[1].position, {1, 0, 0}));
  for (const ZarnSplinePoint& point : spline.points) {
    EXPECT_EQ(point.widthLeft, 1.0f);
    EXPECT_EQ(point.widthRight, 1.0f);
    EXPECT_EQ(point.type, ZarnSplinePointType::None);
    EXPECT_TRUE(Near(point.nextDirection, Vec3::zero));
  }
  EXPECT_FALSE(spline.loop);
  EXPECT_EQ(spline.detail, 32);
  EXPECT_FALSE(spline.reverse);
  // Compared as a number, which pins the value itself and not the name of an enumerator.
  EXPECT_EQ(static_cast<int>(spline.editorVisibility), 3);
  EXPECT_EQ(spline.widthScale, 1.0f);
}

TEST_F(ZarnSplineTest, CopyToKeepsLocalSpaceAndTheGeometrysTension) {
  ZarnSpline& spline = TurnedSpline();
  spline.points = {Point({0, 0, 0}), Point({1, 0, 0}), Point({1, 1, 0})};
  spline.loop = true;
  spline.detail = 12;

  ZarnSplineGeometry geometry;
  // The tension and the stray point are there before the copy: the point must go, leaving a count
  // of 3 and not 4, while the tension must survive.
  geometry.SetTension(0.5f);
  geometry.points().push_back(Point({7, 7, 7}));
  spline.CopyTo(geometry);
  ASSERT_EQ(geometry.count(), 3);
  // In world space this point would be at (8, 2, 0), so the check tells the two copies apart.
  EXPECT_TRUE(Near(geometry[2], {1, 1, 0}));
  EXPECT_TRUE(geometry.loop());
  EXPECT_EQ(geometry.detail(), 12);
  EXPECT_EQ(geometry.tension(), 0.5f);
}

TEST_F(ZarnSplineTest, CopyToWorldTransformsPositionsAndHandles) {
  ZarnSpline& spline = TurnedSpline();
  ZarnSplinePoint point = Point({1, 0, 0}, ZarnSplinePointType::FreeBezier);
  point.nextDirection = {1, 0, 0};
  // Handles are offsets from their point, so they are turned and scaled but not moved: (0, -0.5,
  // 0) turns to (0.5, 0, 0) and doubles to (1, 0, 0), without the parent's 10.
  point.prevDirection = {0, -0.5f, 0};
  point.uv = {0.25f, 0.75f};
  point.widthLeft = 3;
  spline.points = {point, Point({0, 0, 0})};

  ZarnSplineGeometry geometry;
  spline.CopyToWorld(geometry);
  ASSERT_EQ(geometry.count(), 2);
  const ZarnSplinePoint& world = geometry.points()[0];
  // Turned a quarter (x to y), doubled, moved by (10, 0, 0).
  EXPECT_TRUE(Near(world.position, {10, 2, 0}, 1e-4f));
  EXPECT_TRUE(Near(world.nextDirection, {0, 2, 0}, 1e-4f));
  EXPECT_TRUE(Near(world.prevDirection, {1, 0, 0}, 1e-4f));
  EXPECT_EQ(world.uv, engine::Vec2(0.25f, 0.75f));
  // Widths are copied as they are; the parent's scale of 2 does not make this 6.
  EXPECT_EQ(world.widthLeft, 3.0f);
  EXPECT_EQ(world.type, ZarnSplinePointType::FreeBezier);
  EXPECT_TRUE(Near(geometry[1], {10, 0, 0}, 1e-4f));
}

TEST_F(ZarnSplineTest, CopyFromTakesLoopAndPointsButNotTheDetail) {
  ZarnSpline& spline = engine::SceneObject::Create("Stroke").AddComponent<ZarnSpline>();
  ZarnSplineGeometry geometry;
  geometry.points() = {Point({0, 0, 0}), Point({2, 0, 0}), Point({2, 2, 0})};
  geometry.SetLoop(true);
  // Differs from the component's default of 32, so the final check can tell whether it was taken
  // over.
  geometry.SetDetail(5);
  spline.CopyFrom(geometry);
  EXPECT_EQ(spline.points.size(), 3u);
  EXPECT_TRUE(spline.loop);
  EXPECT_EQ(spline.detail, 32);
}

TEST_F(ZarnSplineTest, SerialisedFieldsRoundTrip) {
  ZarnSpline& spline = engine::SceneObject::Create("Stroke").AddComponent<ZarnSpline>();
  // The values set here differ from the defaults. The copy starts with the same defaults, so a
  // field left out of the record would otherwise go unnoticed.
  spline.points[1].type = ZarnSplinePointType::SymmetryBezier;
  spline.points[1].nextDirection = {0, 0.5f, 0};
  spline.points[0].uv = {0, 1};
  spline.loop = true;
  spline.detail = 8;
  spline.reverse = true;

  const std::string json = engine::JsonUtility::ToJson(spline);
  // Looks for the literal key names, because a renamed field would still pass the round trip
  // below, which writes and reads the same new name.
  for (const char* key : {"\"points\"", "\"nextDirection\"", "\"prevDirection\"", "\"widthLeft\"",
                          "\"type\"", "\"detail\"", "\"reverse\"", "\"editorVisibility\""}) {
    EXPECT_NE(json.find(key), std::string::npos) << key;
  }
  ZarnSpline& copy = engine::SceneObject::Create("Copy").AddComponent<ZarnSpline>();
  engine::JsonUtility::FromJsonOverwrite(json, copy);
  ASSERT_EQ(copy.points.size(), 2u);
  EXPECT_EQ(copy.points[1].type, ZarnSplinePointType::SymmetryBezier);
  EXPECT_TRUE(Near(copy.points[1].nextDirection, {0, 0.5f, 0}));
  EXPECT_EQ(copy.points[0].uv, engine::Vec2(0, 1));
  EXPECT_TRUE(copy.loop);
  EXPECT_EQ(copy.detail, 8);
  EXPECT_TRUE(copy.reverse);
}

TEST_F(ZarnSplineTest, LoadedDetailIsHeldToTheLimit) {
  ZarnSpline& spline = engine::SceneObject::Create("Stroke").AddComponent<ZarnSpline>();
  // The record holds nothing but the detail. Loading lowers it to the limit and logs an error that
  // names the object and the refused value.
  engine::JsonUtility::FromJsonOverwrite(R"({"detail":1000000})", spline);
  EXPECT_EQ(spline.detail, ZarnSpline::kMaxDetail);
  EXPECT_TRUE(logs().Contains(engine::LogLevel::Error, "'Stroke': detail 1000000"));
  // A later value within the limit is taken unchanged, so the earlier correction leaves nothing
  // behind.
  engine::JsonUtility::FromJsonOverwrite(R"({"detail":64})", spline);
  EXPECT_EQ(spline.detail, 64);
}

}  // namespace
}  // namespace Zarn::Splines
