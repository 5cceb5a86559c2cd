/*
 * Pins down how AsAabb finds the box behind an item and how the default checks use it. A plain int
 * has no box, and both checks let it through. The node, items and frustum are built by hand, so
 * each result follows from their extents.
 */
#include <memory>

#include <gtest/gtest.h>

#include "toolkit/spatial/aabb.h"

namespace Zarn::Splines::Core::Frustum {
namespace {

using engine::Bounds;
using engine::Vec3;

struct Box final : IAabb {
  Bounds box;
  explicit Box(Bounds value) : box(value) {}
  Bounds bounds() const override { return box; }
};

// Polymorphic, but not a box.
struct Shape {
  virtual ~Shape() = default;
};
struct BoxShape final : Shape, IAabb {
  Bounds bounds() const override { return Bounds(Vec3::zero, Vec3::one); }
};

TEST(AsAabb, FindsTheBoxThroughValuesPointersAndDynamicTypes) {
  Box box(Bounds(Vec3::zero, Vec3::one));
  BoxShape boxShape;
  Shape plainShape;
  const Shape* shapeOfBox = &boxShape;
  const auto shared = std::make_shared<Box>(Bounds(Vec3::one, Vec3::one));

  EXPECT_EQ(AsAabb(box), &box);
  EXPECT_EQ(AsAabb(&box), &box);
  EXPECT_EQ(AsAabb(shared), shared.get());
  // BoxShape has two bases, so its Shape and IAabb parts are different subobjects. The box has to
  // be found from the dynamic type, and the expected pointer is the IAabb part.
  EXPECT_EQ(AsAabb(shapeOfBox), static_cast<const IAabb*>(&boxShape));
  EXPECT_EQ(AsAabb(&plainShape), nullptr);
  EXPECT_EQ(AsAabb(static_cast<const Box*>(nullptr)), nullptr);
  EXPECT_EQ(AsAabb(42), nullptr);
}

TEST(DefaultChecks, BoxesAreHeldWhenBothCornersAreInsideAndPlainValuesAlways) {
  const Bounds node(Vec3::zero, Vec3(10, 10, 10));
  const Bsp::AabbCheck<const Box*> check;
  const Box inside(Bounds(Vec3(2, 2, 2), Vec3(2, 2, 2)));
  // The node reaches from -5 to 5. This box spans 3 to 5 on x, so touching the face counts as
  // inside; the next spans 4 to 6 and sticks out.
  const Box onTheFace(Bounds(Vec3(4, 0, 0), Vec3(2, 2, 2)));
  const Box crossing(Bounds(Vec3(5, 0, 0), Vec3(2, 2, 2)));
  const Box larger(Bounds(Vec3::zero, Vec3(20, 1, 1)));
  EXPECT_TRUE(check.Contains(node, &inside));
  EXPECT_TRUE(check.Contains(node, &onTheFace));
  EXPECT_FALSE(check.Contains(node, &crossing));
  EXPECT_FALSE(check.Contains(node, &larger));
  EXPECT_TRUE(Bsp::AabbCheck<int>().Contains(node, 7));

  // A frustum that is the box from -1 to 1 on every axis.
  FrustumWorldPlanes frustum;
  frustum.planes = {engine::Plane(Vec3::right, 1),   engine::Plane(Vec3::left, 1),
                    engine::Plane(Vec3::up, 1),      engine::Plane(Vec3::down, 1),
                    engine::Plane(Vec3::forward, 1), engine::Plane(Vec3::back, 1)};
  const Bsp::FrustumCheckAabb<const Box*> visibility;
  // Spans 0.5 to 2.5 on x and so crosses the plane at 1, while `crossing` starts at 4, wholly
  // outside it.
  const Box acrossAPlane(Bounds(Vec3(1.5f, 0, 0), Vec3(2, 2, 2)));
  EXPECT_TRUE(visibility.IsVisible(frustum, &acrossAPlane));
  EXPECT_FALSE(visibility.IsVisible(frustum, &crossing));
  EXPECT_TRUE(Bsp::FrustumCheckAabb<int>().IsVisible(frustum, 7));
}

}  // namespace
}  // namespace Zarn::Splines::Core::Frustum
