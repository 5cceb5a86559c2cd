/*
 * Checks the TransformExtension helpers: single-coordinate setters, the local reset, searches
 * through a hierarchy, destruction of children and the bounds of a rectangle. HierarchyTest builds
 * one shared tree whose sibling order, duplicate names and inactive child make each search rule
 * visible in the result. The bounds test needs no engine, because the helper asks its argument
 * only for four corners.
 */
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/math/quat.h"
#include "framework/services/core/transform_extension.h"
#include "scene_fixture.h"

namespace Zarn::Core {
namespace {

using engine::SceneObject;
using engine::Transform;
using engine::Vec3;

class Tag : public engine::Behaviour {
  ENGINE_COMPONENT(Tag, "Tests.Tag");
};

using TransformExtensionTest = SceneTest;

TEST_F(TransformExtensionTest, SettersReplaceOneCoordinateOfTheWorldOrLocalPosition) {
  SceneObject& parent = SceneObject::Create("parent");
  parent.transform().SetPosition({10, 20, 30});
  SceneObject& child = SceneObject::Create("child", parent.transform());
  Transform& t = child.transform();
  t.SetLocalPosition({1, 2, 3});

  // The parent's offset puts the child at (11, 22, 33) in the world, so replacing x gives (0, 22,
  // 33); a setter that worked on the local position would give x = 10.
  TransformExtension::SetX(t, 0);
  EXPECT_EQ(t.position(), Vec3(0, 22, 33));
  TransformExtension::SetY(t, 5);
  TransformExtension::SetZ(t, 6);
  EXPECT_EQ(t.position(), Vec3(0, 5, 6));
  TransformExtension::SetXY(t, 7, 8);
  EXPECT_EQ(t.position(), Vec3(7, 8, 6));

  // The world position (7, 8, 6) is (-3, -12, -24) relative to the parent, so each local setter
  // has a visible change to make.
  TransformExtension::SetLocalX(t, 1);
  TransformExtension::SetLocalY(t, 2);
  TransformExtension::SetLocalZ(t, 3);
  EXPECT_EQ(t.localPosition(), Vec3(1, 2, 3));
}

TEST_F(TransformExtensionTest, LocalIdentityResetsPositionScaleAndRotation) {
  Transform& t = SceneObject::Create("moved").transform();
  t.SetLocalPosition({1, 2, 3});
  t.SetLocalScale({2, 2, 2});
  t.SetLocalRotation(engine::Quat::Euler({0, 0, 90}));
  TransformExtension::LocalIdentity(t);
  EXPECT_EQ(t.localPosition(), Vec3::zero);
  EXPECT_EQ(t.localScale(), Vec3::one);
  EXPECT_EQ(t.localRotation(), engine::Quat::identity);
}

// root
// ├── a (Tag)
// │   └── target (Tag)       depth 2
// ├── off (Tag, inactive)
// └── target                 depth 1
class HierarchyTest : public SceneTest {
 protected:
  // The base call comes first because objects can only be created in a running engine. Creation
  // order fixes the sibling order under root as a, off, target, which the tests below rely on.
  void SetUp() override {
    SceneTest::SetUp();
    root = &SceneObject::Create("root");
    root->AddComponent<Tag>();
    a = &SceneObject::Create("a", root->transform());
    a->AddComponent<Tag>();
    deepTarget = &SceneObject::Create("target", a->transform());
    deepTarget->AddComponent<Tag>();
    off = &SceneObject::Create("off", root->transform());
    off->AddComponent<Tag>();
    off->SetActive(false);
    shallowTarget = &SceneObject::Create("target", root->transform());
  }

  SceneObject* root = nullptr;
  SceneObject* a = nullptr;
  SceneObject* deepTarget = nullptr;
  SceneObject* off = nullptr;
  SceneObject* shallowTarget = nullptr;
};

TEST_F(HierarchyTest, FindDeepChildIsBreadthFirstFromTheParentItself) {
  EXPECT_EQ(TransformExtension::FindDeepChild(root->transform(), "root"), &root->transform());
  // A depth-first walk would enter "a" first and return the deeper target; going level by level
  // reaches the direct child before it.
  EXPECT_EQ(TransformExtension::FindDeepChild(root->transform(), "target"),
            &shallowTarget->transform());
  EXPECT_EQ(TransformExtension::FindDeepChild(a->transform(), "target"), &deepTarget->transform());
  // Names are compared with case, so "Target" matches nothing.
  EXPECT_EQ(TransformExtension::FindDeepChild(root->transform(), "Target"), nullptr);
}

TEST_F(HierarchyTest, GetChildsAndGetChildComponentsSeeOnlyDirectChildren) {
  // The list starts with a stale entry to show that GetChilds replaces the contents, unlike
  // SceneObjectLookup::FindComponents, which appends. Inactive children are listed too.
  std::vector<Transform*> children{&root->transform()};
  TransformExtension::GetChilds(root->transform(), children);
  EXPECT_EQ(children, (std::vector<Transform*>{&a->transform(), &off->transform(),
                                               &shallowTarget->transform()}));

  // Skips the Tag on root itself, on the grandchild and on the inactive child.
  const std::vector<Tag*> tags = TransformExtension::GetChildComponents<Tag>(root->transform());
  EXPECT_EQ(tags, (std::vector<Tag*>{a->GetComponent<Tag>()}));
}

TEST_F(HierarchyTest, DestroyAllChildrenDestroysAtTheNextBoundaryAndLeavesTheParent) {
  // After the step the raw pointer "a" dangles, so the check there goes through this reference,
  // which turns false once its object is destroyed.
  const engine::Ref<SceneObject> child(a);
  TransformExtension::DestroyAllChildren(root->transform());
  EXPECT_TRUE(a->isMarkedForDestroy());
  EXPECT_TRUE(off->isMarkedForDestroy());
  EXPECT_TRUE(shallowTarget->isMarkedForDestroy());
  EXPECT_FALSE(root->isMarkedForDestroy());
  // Until this step the children are only marked and still exist, which is why the marks above can
  // be read.
  Step();
  EXPECT_FALSE(child);
  EXPECT_EQ(root->transform().childCount(), 0u);

  // With no children there is nothing to destroy, and the parent itself must still be left alone.
  SceneObject& lonely = SceneObject::Create("lonely");
  TransformExtension::DestroyAllChildren(lonely.transform());
  EXPECT_FALSE(lonely.isMarkedForDestroy());
}

// A rectangle standing in for a UI rect transform: its corners are given.
struct FixedCorners {
  std::array<Vec3, 4> corners;
  void GetWorldCorners(std::array<Vec3, 4>& out) const { out = corners; }
};

TEST(WorldBoundsTest, BoxAroundTheFourCorners) {
  const FixedCorners rect{{Vec3(-1, -2, 0), Vec3(-1, 3, 1), Vec3(4, 3, 1), Vec3(4, -2, -5)}};
  const engine::Bounds bounds = TransformExtension::GetWorldBounds(rect);
  // Each axis is taken on its own, so the minimum need not be a corner: x and y come from the
  // first, z = -5 from the last. The centre is halfway, as in z: (-5 + 1) / 2 = -2.
  EXPECT_EQ(bounds.min(), Vec3(-1, -2, -5));
  EXPECT_EQ(bounds.max(), Vec3(4, 3, 1));
  EXPECT_EQ(bounds.center, Vec3(1.5f, 0.5f, -2));
}

}  // namespace
}  // namespace Zarn::Core
