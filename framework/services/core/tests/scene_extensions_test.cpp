/*
 * Exercises adding components on demand and looking them up by tag, by type and within a scene.
 * Each test builds its own small object tree in the fresh world that SceneTest provides, since
 * leftovers from another test would change what a world-wide search finds. Decoy objects, inactive
 * or lacking the component, sit among the wanted ones, so a lookup that skips a check returns the
 * wrong pointer.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "framework/services/core/scene_object_extension.h"
#include "framework/services/core/scene_object_lookup.h"
#include "scene_fixture.h"

namespace Zarn::Core {
namespace {

struct ITouchable {
  virtual ~ITouchable() = default;
};

// Also derives from ITouchable, so that a search can go by an interface that is not itself a
// component type.
class Marker : public engine::Behaviour, public ITouchable {
  ENGINE_COMPONENT(Marker, "Tests.Marker");

 public:
  void Awake() { ++awakes; }
  int awakes = 0;
};

class Other : public engine::Behaviour {
  ENGINE_COMPONENT(Other, "Tests.Other");
};

using SceneObjectExtensionTest = SceneTest;

TEST_F(SceneObjectExtensionTest, GetOrAddComponentAddsExactlyOnce) {
  engine::SceneObject& object = engine::SceneObject::Create("holder");
  Marker& added = SceneObjectExtension::GetOrAddComponent<Marker>(object);
  Marker& again = SceneObjectExtension::GetOrAddComponent<Marker>(object);
  EXPECT_EQ(&added, &again);
  EXPECT_EQ(object.GetComponents<Marker>().size(), 1u);
  // Awake runs when the component is added, so a count above 1 would mean the same component was
  // woken again.
  EXPECT_EQ(added.awakes, 1);

  // Given a component instead of an object, the call works on the object that owns it, so it finds
  // the Marker already there.
  Other& other = object.AddComponent<Other>();
  EXPECT_EQ(&ComponentExtension::GetOrAddComponent<Marker>(other), &added);
}

using SceneObjectLookupTest = SceneTest;

TEST_F(SceneObjectLookupTest, ByTagTakesTheFirstActiveTaggedObjectThatHasTheComponent) {
  // Both decoys are created before the wanted object: this one has the tag but no Marker, the next
  // has both but is inactive.
  engine::SceneObject& plain = engine::SceneObject::Create("plain");
  plain.SetTag("MainCamera");
  engine::SceneObject& hidden = engine::SceneObject::Create("hidden");
  hidden.SetTag("MainCamera");
  hidden.AddComponent<Marker>();
  hidden.SetActive(false);
  engine::SceneObject& wanted = engine::SceneObject::Create("wanted");
  wanted.SetTag("MainCamera");
  Marker& marker = wanted.AddComponent<Marker>();

  EXPECT_EQ(SceneObjectLookup::ByTag<Marker>("MainCamera"), &marker);
  EXPECT_EQ(SceneObjectLookup::ByTag<Other>("MainCamera"), nullptr);
  EXPECT_EQ(SceneObjectLookup::ByTag<Marker>("Untagged"), nullptr);
}

TEST_F(SceneObjectLookupTest, ByTypeAndSceneSearchesSkipInactiveObjectsAndKeepRootOrder) {
  engine::SceneObject& first = engine::SceneObject::Create("first");
  engine::SceneObject& child = engine::SceneObject::Create("child", first.transform());
  Marker& deep = child.AddComponent<Marker>();
  engine::SceneObject& off = engine::SceneObject::Create("off", first.transform());
  off.AddComponent<Marker>();
  off.SetActive(false);
  engine::SceneObject& second = engine::SceneObject::Create("second");
  Marker& rootMarker = second.AddComponent<Marker>();

  // The Marker on the child of "first" precedes the one on "second" because the roots are walked
  // in creation order, each with its subtree.
  EXPECT_EQ(SceneObjectLookup::ByType<Marker>(), (std::vector<Marker*>{&deep, &rootMarker}));
  EXPECT_TRUE(SceneObjectLookup::ByType<Other>().empty());

  const engine::Scene& scene = engine::World::activeScene();
  EXPECT_EQ(SceneObjectLookup::FindComponent<ITouchable>(scene), static_cast<ITouchable*>(&deep));
  EXPECT_EQ(SceneObjectLookup::FindComponent<Other>(scene), nullptr);

  std::vector<Marker*> found{nullptr};  // appended to, not cleared
  SceneObjectLookup::FindComponents(scene, found);
  EXPECT_EQ(found, (std::vector<Marker*>{nullptr, &deep, &rootMarker}));
}

}  // namespace
}  // namespace Zarn::Core
