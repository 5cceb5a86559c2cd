/*
 * Tests how objects are found, moved and posed within the scene tree. Most tests share one fixed
 * tree of labelled components built in SetUp, and compare search results as lists of labels, so
 * both membership and order are checked. Others build small parent and child chains to check world
 * poses, activation and the version counters that caches depend on. The last test needs no engine
 * fixture, since it asks only the component types which callbacks they have.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/testing/scene_builder.h"
#include "engine/testing/test_engine.h"
#include "journal.h"

namespace engine::test {
namespace {

using engine::testing::SceneBuilder;

// Not derived from Component, so a search for it cannot rely on the component class chain; the
// virtual destructor makes it polymorphic, which dynamic_cast needs.
struct IDrag {
  virtual ~IDrag() = default;
};

class Named : public Behaviour {
  ENGINE_COMPONENT(Named, "Test.Named");

 public:
  explicit Named(std::string text) : label(std::move(text)) {}
  std::string label;
};

// Counts as a Named too, so a search for Named returns both kinds while a search for Draggable
// skips the plain ones.
class Draggable : public Named, public IDrag {
  ENGINE_COMPONENT(Draggable, "Test.Draggable");

 public:
  using Named::Named;
};

std::vector<std::string> Labels(const std::vector<Named*>& found) {
  std::vector<std::string> labels;
  for (const Named* named : found) labels.push_back(named->label);
  return labels;
}

class HierarchyTest : public engine::testing::TestEngine {
 protected:
  // Root(r) -> A(a1, a2) -> A1(a11) ; Off[inactive](off) ; B(b)
  void SetUp() override {
    // The base goes first because it brings up the engine, and components cannot be constructed
    // without one.
    TestEngine::SetUp();
    root =
        &SceneBuilder("Root")
             .With<Named>(std::string("r"))
             .Child(SceneBuilder("A")
                        .With<Named>(std::string("a1"))
                        .With<Draggable>(std::string("a2"))
                        .Child(SceneBuilder("A1").With<Named>(std::string("a11"))))
             .Child(SceneBuilder("Off").Inactive().Tag("Piece").With<Draggable>(std::string("off")))
             .Child(SceneBuilder("B").Tag("Piece").With<Named>(std::string("b")))
             .Build();
  }
  SceneObject* root = nullptr;
  Journal journal;  // outlives the objects, which write into it until TearDown
};

TEST_F(HierarchyTest, ChildrenAreSearchedDepthFirstPreOrder) {
  EXPECT_EQ(Labels(root->GetComponentsInChildren<Named>()),
            (std::vector<std::string>{"r", "a1", "a2", "a11", "b"}));
  EXPECT_EQ(Labels(root->GetComponentsInChildren<Named>(true)),
            (std::vector<std::string>{"r", "a1", "a2", "a11", "off", "b"}));
  // The component "a1" comes earlier in the walk but is a plain Named, so the first match is "a2"
  // on the same object.
  EXPECT_EQ(root->GetComponentInChildren<Draggable>()->label, "a2");
  // Interfaces are found through dynamic_cast.
  EXPECT_EQ(dynamic_cast<Named*>(root->GetComponentInChildren<IDrag>())->label, "a2");
  // The inactive filter covers the object the search starts from as well: "Off" carries a
  // Draggable itself, yet it is found only when inactive objects are asked for.
  EXPECT_EQ(root->transform().Find("Off")->GetComponentInChildren<Draggable>(), nullptr);
  EXPECT_EQ(root->transform().Find("Off")->GetComponentInChildren<Draggable>(true)->label, "off");
  // A1 holds just a plain Named, so the search climbs one level and stops at A.
  EXPECT_EQ(root->transform().Find("A/A1")->GetComponentInParent<Draggable>()->label, "a2");
  EXPECT_EQ(root->transform().Find("A/Nope"), nullptr);
}

TEST_F(HierarchyTest, FindFollowsTheSearchOrderWithThePersistentSceneLast) {
  SceneObject& persistent =
      SceneBuilder("Keep").Tag("Piece").With<Named>(std::string("keep")).Build();
  // Done before "Later" is created, so the results below show that the persistent scene comes last
  // whatever the order of creation.
  MarkPersistent(persistent);
  Scene& second = World::CreateScene("Second");
  SceneObject& later = SceneObject::Create("Later", second);
  later.AddComponent<Named>("later");
  later.SetTag("Piece");

  EXPECT_EQ(Labels(FindAll<Named>()),
            (std::vector<std::string>{"r", "a1", "a2", "a11", "b", "later", "keep"}));
  // The seven labels above plus the inactive "off" make eight.
  EXPECT_EQ(FindAll<Named>(true).size(), 8u);
  EXPECT_EQ(FindByTag("Piece")->name(), "B");  // the inactive "Off" is skipped
  std::vector<std::string> tagged;
  for (SceneObject* object : FindAllByTag("Piece")) tagged.push_back(object->name());
  EXPECT_EQ(tagged, (std::vector<std::string>{"B", "Later", "Keep"}));
  EXPECT_EQ(FindByTag("Nothing"), nullptr);
}

class Marker : public Behaviour {
  ENGINE_COMPONENT(Marker, "Test.Marker");
};

TEST_F(HierarchyTest, GetOrAddComponentAddsOnlyWhenMissing) {
  SceneObject& b = root->transform().Find("B")->sceneObject();
  Marker& added = b.GetOrAddComponent<Marker>();
  EXPECT_EQ(&b.GetOrAddComponent<Marker>(), &added);
  EXPECT_EQ(b.GetComponents<Component>().size(), 3u);  // transform, named, marker
  EXPECT_EQ(b.GetComponent<Transform>(), &b.transform());
}

// Caches of what sits on an object and above it (the 2D world's receivers and bodies) rely on it.
TEST_F(HierarchyTest, TheStructureVersionChangesWithComponentsAndParentsOnly) {
  SceneObject& parent = SceneObject::Create("parent");
  SceneObject& child = SceneObject::Create("child");
  // Taken after both objects exist, since the test is about changes to existing objects; the same
  // value is compared again after the component is added.
  std::uint64_t version = World::structureVersion();
  child.transform().SetPosition({1, 2, 3});
  child.SetActive(false);
  child.SetActive(true);
  EXPECT_EQ(World::structureVersion(), version) << "poses and activation leave it";
  // The child is active here, so the next SetActive(true) changes nothing and must leave the
  // counter alone, or caches would be rebuilt for no reason.
  const std::uint64_t activation = World::activationVersion();
  child.SetActive(true);
  EXPECT_EQ(World::activationVersion(), activation) << "no change, no new version";
  child.SetActive(false);
  EXPECT_NE(World::activationVersion(), activation);
  child.SetActive(true);
  child.AddComponent<Marker>();
  EXPECT_NE(World::structureVersion(), version);
  // Read afresh because adding the component has already moved it; comparing with the old value
  // would pass even if reparenting changed nothing.
  version = World::structureVersion();
  child.transform().SetParent(&parent.transform());
  EXPECT_NE(World::structureVersion(), version);
}

TEST_F(HierarchyTest, ReparentingKeepsTheWorldPoseAndFollowsActivation) {
  SceneObject& parent = SceneObject::Create("Parent");
  parent.transform().SetPosition({10, 0, 0});
  parent.transform().SetLocalScale({2, 2, 2});
  SceneObject& child = SceneObject::Create("Child");
  child.transform().SetPosition({12, 0, 0});
  child.AddComponent<Recorder>(&journal);

  // By default the world pose is kept and the local one recomputed: the parent sits at 10 with
  // scale 2, so world x 12 becomes (12 - 10) / 2 = 1. The world scale stays 1 although the
  // parent's is 2.
  child.transform().SetParent(&parent.transform());
  EXPECT_EQ(child.transform().position(), (Vec3{12, 0, 0}));
  EXPECT_EQ(child.transform().localPosition(), (Vec3{1, 0, 0}));
  EXPECT_EQ(child.transform().lossyScale(), (Vec3{1, 1, 1}));

  journal.clear();
  parent.SetActive(false);
  EXPECT_EQ(journal, (Journal{"Child.OnDisable"}));
  // Passing false keeps the local pose instead. The child was never deactivated itself, so leaving
  // the inactive parent is enough to enable its component again.
  child.transform().SetParent(nullptr, false);  // out from under the inactive parent
  EXPECT_EQ(journal, (Journal{"Child.OnDisable", "Child.OnEnable"}));
  EXPECT_TRUE(child.activeInHierarchy());
  EXPECT_THROW(parent.transform().SetParent(&parent.transform()), std::invalid_argument);
}

// World poses are kept between reads; every change above a transform must reach it.
TEST_F(HierarchyTest, AWorldPoseReadOnceFollowsEveryLaterChangeAboveIt) {
  SceneObject& top = SceneObject::Create("Top");
  SceneObject& middle = SceneObject::Create("Middle", top.transform());
  SceneObject& leaf = SceneObject::Create("Leaf", middle.transform());
  leaf.transform().SetLocalPosition({1, 0, 0});
  Transform& t = leaf.transform();
  // This first read matters: it gives the transform a pose to keep, which the changes below must
  // then invalidate.
  EXPECT_EQ(t.position(), (Vec3{1, 0, 0}));

  top.transform().SetLocalPosition({0, 5, 0});
  EXPECT_EQ(t.position(), (Vec3{1, 5, 0}));
  // Middle's scale multiplies the leaf's local offset, so x goes from 1 to 3, while y stays 5
  // because that comes from Top. A point 1 further along in leaf space lands at (1 + 1) * 3 = 6.
  middle.transform().SetLocalScale({3, 3, 3});
  EXPECT_EQ(t.position(), (Vec3{3, 5, 0}));
  EXPECT_EQ(t.TransformPoint({1, 0, 0}), (Vec3{6, 5, 0}));
  // A quarter turn about z swings the scaled offset from (3, 0) to (0, 3), so y is 5 + 3 = 8; the
  // sine and cosine make it inexact, hence the tolerance.
  middle.transform().SetLocalEulerAngles({0, 0, 90});
  EXPECT_NEAR(t.position().y, 8.0f, 1e-5f);

  SceneObject& other = SceneObject::Create("Other");
  other.transform().SetPosition({100, 0, 0});
  t.SetParent(&other.transform(), false);  // the local pose stays, the world pose follows
  // Middle's scale and rotation no longer apply, so the untouched local x of 1 is simply added to
  // 100.
  EXPECT_EQ(t.position(), (Vec3{101, 0, 0}));
  t.SetParent(nullptr, false);
  EXPECT_EQ(t.position(), (Vec3{1, 0, 0}));
  SceneObject& copy = Instantiate(top, &other.transform(), false);
  EXPECT_EQ(copy.transform().position(), (Vec3{100, 5, 0}));
}

TEST_F(HierarchyTest, SiblingIndexAndLayers) {
  Transform& a = root->transform().Find("A")->transform();
  EXPECT_EQ(a.GetSiblingIndex(), 0u);
  // Moves A from index 0 to 2 among three children, which shifts "Off" to the front.
  a.SetAsLastSibling();
  EXPECT_EQ(root->transform().GetChild(0).name(), "Off");
  EXPECT_EQ(a.GetSiblingIndex(), 2u);
  // Valid layers end at 31, so 32 is the first value refused and 31 the last accepted.
  EXPECT_THROW(root->SetLayer(32), std::out_of_range);
  root->SetLayer(31);
  EXPECT_EQ(root->layer(), 31);
}

class Detected : public Behaviour {
  ENGINE_COMPONENT(Detected, "Test.Detected");
  void Update() {}  // private: seen through the macro's friendship
};

class VirtualBase : public Behaviour {
  ENGINE_COMPONENT(VirtualBase, "Test.VirtualBase");

 public:
  virtual void AfterUpdate() {}
};

// Declares no callback of its own, so detection has to look through the base class to find
// AfterUpdate.
class FromBase : public VirtualBase {
  ENGINE_COMPONENT(FromBase, "Test.FromBase");
};

TEST(ComponentTypeTest, CallbacksAreDetectedAtCompileTime) {
  struct Case {
    const char* name;
    const ComponentType& type;
    Callback callback;
    bool has;
  };
  const std::vector<Case> cases = {
      {"private Update", ComponentType::Of<Detected>(), Callback::Update, true},
      {"no Start", ComponentType::Of<Detected>(), Callback::Start, false},
      {"inherited virtual", ComponentType::Of<FromBase>(), Callback::AfterUpdate, true},
      {"nothing declared", ComponentType::Of<Named>(), Callback::Update, false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.type.Has(c.callback), c.has) << c.name;
  EXPECT_EQ(ComponentType::Of<FromBase>().name(), "Test.FromBase");
  EXPECT_EQ(ComponentType::Of<Transform>().name(), "Engine.Transform");
}

}  // namespace
}  // namespace engine::test
