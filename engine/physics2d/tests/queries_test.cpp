/*
 * Places colliders in a live test engine and compares what the 2D queries return with answers
 * worked out by hand. The tests cover point, circle, box and ray queries, then result order, layer
 * masks, liveness and the moment at which changes become visible. Expected values rest on the
 * default shapes, a circle of radius 0.5 and a box of side 1, and many points lie just inside or
 * just outside an edge, so a small error in a shape flips a result.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/destroy.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/math/quat.h"
#include "engine/physics2d/box_collider2d.h"
#include "engine/physics2d/capsule_collider2d.h"
#include "engine/physics2d/circle_collider2d.h"
#include "engine/physics2d/physics2d.h"
#include "engine/physics2d/polygon_collider2d.h"
#include "engine/testing/test_engine.h"

namespace engine {
namespace {

class QueriesTest : public testing::TestEngine {
 protected:
  // The position is set before the collider is added, so the collider starts out at its final
  // place. A move made afterwards is not seen by queries until transforms are synchronised, as the
  // last test shows.
  template <class T>
  T& Make(const std::string& name, Vec3 position = {}) {
    SceneObject& object = SceneObject::Create(name);
    object.transform().SetPosition(position);
    return object.AddComponent<T>();
  }
  // Keeps the order of the results, so comparing the names checks sorting as well as membership.
  static std::vector<std::string> Names(const std::vector<Collider2D*>& colliders) {
    std::vector<std::string> names;
    for (const Collider2D* collider : colliders) names.push_back(collider->name());
    return names;
  }
};

// One row of the table below: `make` adds and configures a collider on an object supplied by the
// loop, and `inside` is the answer expected for `point`.
struct PointCase {
  const char* what;
  std::function<Collider2D&(SceneObject&)> make;
  Vec2 point;
  bool inside;
};

TEST_F(QueriesTest, ShapesFollowTheirWorldTransform) {
  // Returns a maker instead of a collider, since the object does not exist until the loop runs.
  // The size is captured by value because the maker outlives this call.
  auto box = [](Vec2 size) {
    return [size](SceneObject& o) -> Collider2D& {
      auto& c = o.AddComponent<BoxCollider2D>();
      c.SetSize(size);
      return c;
    };
  };
  // Wraps another maker, so that a pose and a shape can be combined freely. The rotation is
  // applied before the inner maker adds the collider, which therefore needs no synchronising.
  auto turned = [](float degrees, std::function<Collider2D&(SceneObject&)> make) {
    return [degrees, make](SceneObject& o) -> Collider2D& {
      o.transform().SetRotation(Quat::Euler(0, 0, degrees));
      return make(o);
    };
  };
  auto scaled = [](Vec3 scale, std::function<Collider2D&(SceneObject&)> make) {
    return [scale, make](SceneObject& o) -> Collider2D& {
      o.transform().SetLocalScale(scale);
      return make(o);
    };
  };
  // Under the scale {1, 3, 1} the radius becomes 0.5 * 3 = 1.5 in every direction, not just along
  // y: 1.4 along x is inside and 1.6 along y is outside.
  auto circle = [](SceneObject& o) -> Collider2D& { return o.AddComponent<CircleCollider2D>(); };
  // Width 1 gives a radius of 0.5, and height 3 puts the centres of the round ends at y = 1 and y
  // = -1. The point (0.45, 1.45) is about 0.64 from the upper centre, so it is outside although it
  // lies within the 1 by 3 bounds.
  auto capsule = [](SceneObject& o) -> Collider2D& {
    auto& c = o.AddComponent<CapsuleCollider2D>();
    c.SetSize({1, 3});
    return c;
  };
  // The radius grows the box outwards: 0.5 + 0.5 reaches x = 1, so 0.95 is inside. From the core's
  // corner (0.5, 0.5) to (0.95, 0.95) is about 0.64, beyond the radius.
  auto rounded = [](SceneObject& o) -> Collider2D& {
    auto& c = o.AddComponent<BoxCollider2D>();
    c.SetEdgeRadius(0.5f);
    return c;
  };
  // Spans y from 0 to 3, so it holds 2.9 but not -0.1; without the offset both answers would flip.
  auto offsetBox = [](SceneObject& o) -> Collider2D& {
    auto& c = o.AddComponent<BoxCollider2D>();
    c.SetSize({3, 3});
    c.SetOffset({0, 1.5f});
    return c;
  };
  // An L: the notch at the top right is outside.
  auto ell = [](SceneObject& o) -> Collider2D& {
    auto& c = o.AddComponent<PolygonCollider2D>();
    c.SetPath(0, {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    return c;
  };
  // A square ring: the inner path cuts a hole.
  auto ring = [](SceneObject& o) -> Collider2D& {
    auto& c = o.AddComponent<PolygonCollider2D>();
    // A point within both paths is outside the shape: (1.5, 0) lies in the outer square alone and
    // is found, while (0, 0) lies in both and is not.
    c.SetPaths({{{-2, -2}, {2, -2}, {2, 2}, {-2, 2}}, {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}});
    return c;
  };
  const std::vector<PointCase> cases = {
      {"box, long side along x", box({2, 1}), {0.9f, 0}, true},
      {"box, short side along y", box({2, 1}), {0, 0.6f}, false},
      {"box turned 90 degrees", turned(90, box({2, 1})), {0, 0.9f}, true},
      {"box turned 90 degrees, old long side", turned(90, box({2, 1})), {0.9f, 0}, false},
      {"box scaled 3 along x", scaled({3, 1, 1}, box({1, 1})), {1.4f, 0}, true},
      {"box scaled 3 along x, y unscaled", scaled({3, 1, 1}, box({1, 1})), {0, 0.6f}, false},
      {"box edge and its rounding", rounded, {0.95f, 0}, true},
      {"rounded corner cut off", rounded, {0.95f, 0.95f}, false},
      {"circle, larger scale sets the radius", scaled({1, 3, 1}, circle), {1.4f, 0}, true},
      {"circle beyond the larger scale", scaled({1, 3, 1}, circle), {0, 1.6f}, false},
      {"capsule straight side", capsule, {0.45f, 0.9f}, true},
      {"capsule round end", capsule, {0, 1.45f}, true},
      {"capsule corner outside the end", capsule, {0.45f, 1.45f}, false},
      {"offset box top", offsetBox, {0, 2.9f}, true},
      {"offset box below its offset", offsetBox, {0, -0.1f}, false},
      {"concave polygon arm", ell, {1.5f, 0.5f}, true},
      {"concave polygon notch", ell, {1.5f, 1.5f}, false},
      {"polygon ring", ring, {1.5f, 0}, true},
      {"polygon hole", ring, {0, 0}, false},
  };
  for (const PointCase& c : cases) {
    SceneObject& object = SceneObject::Create(c.what);
    Collider2D& collider = c.make(object);
    // Each point is put both to the collider itself and to the world query, which must agree.
    EXPECT_EQ(collider.OverlapPoint(c.point), c.inside) << c.what;
    EXPECT_EQ(Physics2D::OverlapPoint(c.point) == &collider, c.inside) << c.what;
    // Destroyed at once, since the cases all sit at the origin and a leftover shape could answer
    // the next case's query.
    DestroyNow(object);
  }
}

// All four shapes cover the origin in spite of their small offsets, so only z and age can decide
// the order. "far" is created first yet comes last, which shows that z outranks age.
TEST_F(QueriesTest, OrderIsAscendingWorldZThenOldestFirst) {
  auto& far = Make<CircleCollider2D>("far", {0, 0, 5});
  auto& older = Make<CircleCollider2D>("near older", {0.2f, 0, -1});
  auto& newer = Make<BoxCollider2D>("near newer", {-0.2f, 0, -1});
  auto& nearest = Make<CircleCollider2D>("nearest", {0, 0.2f, -3});
  (void)far, (void)older, (void)newer, (void)nearest;

  EXPECT_EQ(Names(Physics2D::OverlapPointAll({0, 0})),
            (std::vector<std::string>{"nearest", "near older", "near newer", "far"}));
  // The last two arguments bound the world z: -1 lies within -2 to 0, while -3 and 5 do not.
  EXPECT_EQ(Names(Physics2D::OverlapPointAll({0, 0}, LayerMask::Everything(), -2, 0)),
            (std::vector<std::string>{"near older", "near newer"}));
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0})->name(), "nearest");
}

TEST_F(QueriesTest, TheMaskSelectsLayersAsTheyAreNow) {
  auto& a = Make<CircleCollider2D>("a");
  auto& b = Make<CircleCollider2D>("b");
  b.sceneObject().SetLayer(8);
  EXPECT_EQ(Names(Physics2D::OverlapPointAll({0, 0}, LayerMask::Of({8}))),
            (std::vector<std::string>{"b"}));
  // The layer is changed on a live collider with no step in between. "a" still comes before "b",
  // because age counts from creation and not from joining the layer.
  a.sceneObject().SetLayer(8);
  EXPECT_EQ(Names(Physics2D::OverlapPointAll({0, 0}, LayerMask::Of({8}))),
            (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(Physics2D::OverlapPointAll({0, 0}, LayerMask::Nothing()).empty());
}

// Every collider here covers the origin, so one missing from a result was left out for its state
// and not for its place.
TEST_F(QueriesTest, DisabledCollidersInactiveObjectsAndTheDoomedAreNeverFound) {
  auto& disabled = Make<CircleCollider2D>("disabled");
  auto& inactive = Make<CircleCollider2D>("inactive");
  SceneObject& parent = SceneObject::Create("parent");
  SceneObject& child = SceneObject::Create("child", parent.transform());
  // This collider and its own object stay enabled; only the parent is switched off.
  auto& underInactive = child.AddComponent<CircleCollider2D>();
  auto& doomed = Make<CircleCollider2D>("doomed");
  auto& kept = Make<CircleCollider2D>("kept");
  (void)underInactive, (void)kept;

  disabled.SetEnabled(false);
  inactive.sceneObject().SetActive(false);
  parent.SetActive(false);
  Destroy(doomed);  // marked: gone before the phase boundary frees it
  EXPECT_EQ(Names(Physics2D::OverlapPointAll({0, 0})), (std::vector<std::string>{"kept"}));
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll({0, 0}, 1)), (std::vector<std::string>{"kept"}));
  // The collider's own test also answers no while it is disabled, whatever its shape.
  EXPECT_FALSE(disabled.OverlapPoint({0, 0}));

  disabled.SetEnabled(true);
  parent.SetActive(true);
  // Enabling again does not make a collider younger: "disabled" was created first and returns to
  // the front. "inactive" is still switched off.
  EXPECT_EQ(Names(Physics2D::OverlapPointAll({0, 0})),
            (std::vector<std::string>{"disabled", "child", "kept"}));
}

// The shapes stand 10 apart, so each query can reach just one of them.
TEST_F(QueriesTest, CircleAndBoxQueriesMeetShapesExactly) {
  auto& box = Make<BoxCollider2D>("box", {0, 0, 0});
  box.SetSize({2, 2});
  auto& ring = Make<PolygonCollider2D>("ring", {10, 0, 0});
  ring.SetPaths({{{-2, -2}, {2, -2}, {2, 2}, {-2, 2}}, {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}});
  auto& capsule = Make<CapsuleCollider2D>("capsule", {20, 0, 0});
  capsule.SetDirection(CapsuleDirection2D::Horizontal);
  capsule.SetSize({3, 1});

  // Near the box's corner: the circle's reach decides, not its bounding square.
  EXPECT_TRUE(Physics2D::OverlapCircleAll({1.5f, 1.5f}, 0.68f).empty());
  // The corner (1, 1) is about 0.707 from the centre: 0.68 falls short and 0.72 reaches it.
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll({1.5f, 1.5f}, 0.72f)),
            (std::vector<std::string>{"box"}));
  // A box turned 45 degrees reaches the corner a square of the same size misses.
  EXPECT_TRUE(Physics2D::OverlapBoxAll({1.65f, 0}, {1, 1}, 0).empty());
  // The box's side is at x = 1. Unturned, the query starts at 1.65 - 0.5 = 1.15; turned, its half
  // diagonal of 0.707 takes it to about 0.94.
  EXPECT_EQ(Names(Physics2D::OverlapBoxAll({1.65f, 0}, {1, 1}, 45)),
            (std::vector<std::string>{"box"}));
  // Inside the ring's hole nothing is touched; on the ring itself, or wider than the hole, it is.
  EXPECT_TRUE(Physics2D::OverlapCircleAll({10, 0}, 0.9f).empty());
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll({10, 0}, 1.1f)), (std::vector<std::string>{"ring"}));
  EXPECT_EQ(Names(Physics2D::OverlapBoxAll({11.5f, 1.5f}, {0.2f, 0.2f}, 0)),
            (std::vector<std::string>{"ring"}));
  // The capsule's round end.
  EXPECT_TRUE(Physics2D::OverlapCircleAll({21.9f, 0.6f}, 0.1f).empty());
  // The end's centre is (21, 0), so the circle at 21.55 is 0.55 away, within the joint reach of
  // 0.5 + 0.1.
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll({21.55f, 0}, 0.1f)),
            (std::vector<std::string>{"capsule"}));
}

TEST_F(QueriesTest, RaysFindTheNearestShapeAndSortByDistance) {
  auto& near = Make<CircleCollider2D>("near", {3, 0, 0});
  auto& far = Make<BoxCollider2D>("far", {6, 0, 0});
  (void)near, (void)far;

  const RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0});
  // Checked before the collider is read, since a miss has none to name.
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->name(), "near");
  EXPECT_NEAR(hit.distance, 2.5f, 1e-5f);
  EXPECT_EQ(hit.point, Vec2(2.5f, 0));
  EXPECT_EQ(hit.normal, Vec2(-1, 0));

  const std::vector<RaycastHit2D> all = Physics2D::RaycastAll({0, 0}, {1, 0}, 10);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1].collider->name(), "far");
  EXPECT_NEAR(all[1].distance, 5.5f, 1e-5f);
  // The fraction is the distance over the ray's length, 5.5 / 10.
  EXPECT_NEAR(all[1].fraction, 0.55f, 1e-5f);
  EXPECT_EQ(all[1].normal, Vec2(-1, 0));

  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 2.4f)) << "short of the circle";
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {-1, 0})) << "the other way";
  // Starts within the "far" box: the hit is at distance zero, and its normal points back against
  // the ray, there being no surface crossed to take one from.
  const RaycastHit2D inside = Physics2D::Raycast({6, 0.2f}, {0, 1});
  ASSERT_TRUE(inside);
  EXPECT_EQ(inside.collider->name(), "far");
  EXPECT_EQ(inside.distance, 0.0f);
  EXPECT_EQ(inside.normal, Vec2(0, -1));
}

TEST_F(QueriesTest, ACameraRayMeetsEachShapeInItsOwnPlane) {
  // Two boxes at different depths; a slanted ray crosses x = 1 at z = 0 and x = 2 at z = 1.
  auto& front = Make<BoxCollider2D>("front", {1, 0, 0});
  front.SetSize({0.5f, 0.5f});
  auto& back = Make<BoxCollider2D>("back", {2, 0, 1});
  back.SetSize({0.5f, 0.5f});
  auto& aside = Make<BoxCollider2D>("aside", {1, 0, 1});  // on the way, but at another depth
  aside.SetSize({0.5f, 0.5f});
  (void)front, (void)back, (void)aside;

  // The direction is not of unit length, yet distances come out in world units: z = 0 is reached
  // after sqrt(2), not after 1. "aside" is missed because at its depth, z = 1, the ray is already
  // at x = 2.
  const Ray ray({0, 0, -1}, {1, 0, 1});
  const std::vector<RaycastHit2D> hits = Physics2D::RaycastAll(ray, 10);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].collider->name(), "front");
  EXPECT_EQ(hits[0].point, Vec2(1, 0));
  EXPECT_NEAR(hits[0].distance, std::sqrt(2.0f), 1e-5f);
  EXPECT_EQ(hits[1].collider->name(), "back");

  // Straight down the z axis, as an orthographic camera looks: every shape under the point.
  const std::vector<RaycastHit2D> straight = Physics2D::RaycastAll(Ray({1, 0, -5}, {0, 0, 1}));
  // "back" covers x from 1.75 to 2.25 and is missed. The other two share the same x and y, so
  // their depth along the ray orders them.
  ASSERT_EQ(straight.size(), 2u);
  EXPECT_EQ(straight[0].collider->name(), "front");
  EXPECT_EQ(straight[1].collider->name(), "aside");
}

TEST_F(QueriesTest, MovedTransformsAreTakenAtTheStepAndSettingsAtOnce) {
  auto& box = Make<BoxCollider2D>("box");
  box.transform().SetPosition({5, 0, 0});
  EXPECT_EQ(Physics2D::OverlapPoint({5, 0}), nullptr) << "not synchronised yet";
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), &box);
  // Takes in the moved pose without running a step.
  Physics2D::SyncTransforms();
  EXPECT_EQ(Physics2D::OverlapPoint({5, 0}), &box);

  box.transform().SetPosition({-5, 0, 0});
  Step(2);  // the second frame runs a physics step
  EXPECT_EQ(Physics2D::OverlapPoint({-5, 0}), &box);

  box.SetSize({3, 3});
  box.SetOffset({0, 1.5f});
  EXPECT_EQ(Physics2D::OverlapPoint({-5, 2.9f}), &box) << "a new setting counts at once";
  // Around x = -5 a width of 3 spans -6.5 to -3.5, and the offset lifts y to 0 to 3. The bounds
  // are flat in z, at the object's own depth.
  EXPECT_EQ(box.bounds().min(), Vec3(-6.5f, 0, 0));
  EXPECT_EQ(box.bounds().max(), Vec3(-3.5f, 3, 0));
}

}  // namespace
}  // namespace engine
