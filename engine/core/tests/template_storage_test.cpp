// The places loaded content passes through: the template storage, whose objects never wake and
// are never found by searches; moving an object into a scene; copies made inactive.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/testing/test_engine.h"
#include "journal.h"

namespace engine::test {
namespace {

class TemplateStorageTest : public engine::testing::TestEngine {
 protected:
  Journal journal;  // outlives the objects, which write into it until TearDown
};

TEST_F(TemplateStorageTest, ObjectsInTheStorageNeverWakeAndAreNeverFound) {
  Transform& storage = World::templateStorage();
  EXPECT_EQ(&World::templateStorage(), &storage) << "one storage per engine";
  SceneObject& stored = SceneObject::Create("Stored", storage);
  stored.AddComponent<Recorder>(&journal);
  stored.SetTag("Piece");
  Step(2);

  EXPECT_TRUE(stored.activeSelf()) << "a template keeps its own flag";
  EXPECT_FALSE(stored.activeInHierarchy());
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(World::FindAll<Recorder>(true).empty());
  EXPECT_EQ(World::FindByTag("Piece"), nullptr);
  for (Scene* scene : World::scenes()) EXPECT_NE(scene, &stored.scene());

  // Copies are ordinary objects that take the template's flag.
  SceneObject& copy = Instantiate(stored);
  EXPECT_EQ(&copy.scene(), &World::activeScene());
  EXPECT_EQ(journal, (Journal{"Stored.Awake", "Stored.OnEnable"}));
}

TEST_F(TemplateStorageTest, MovingIntoASceneWakesWhatIsActive) {
  SceneObject& staged = SceneObject::Create("Staged", World::templateStorage());
  SceneObject& child = SceneObject::Create("Child", staged.transform());
  child.AddComponent<Recorder>(&journal);
  child.transform().SetLocalPosition({1, 2, 3});
  Scene& target = World::CreateScene("Target", "scenes/Target.scene.json", 2);
  EXPECT_EQ(target.path(), "scenes/Target.scene.json");
  EXPECT_EQ(target.buildIndex(), 2);

  World::MoveToScene(staged, target);
  EXPECT_EQ(&staged.scene(), &target);
  EXPECT_EQ(&child.scene(), &target);
  EXPECT_EQ(staged.transform().parent(), nullptr);
  EXPECT_EQ(target.rootCount(), 1u);
  EXPECT_EQ(journal, (Journal{"Child.Awake", "Child.OnEnable"}));
  EXPECT_EQ(child.transform().position(), Vec3(1, 2, 3));

  // A child of a scene object can be moved out to be a root as well.
  World::MoveToScene(child, World::activeScene());
  EXPECT_EQ(child.transform().parent(), nullptr);
  EXPECT_EQ(target.rootCount(), 1u);
  EXPECT_EQ(World::activeScene().rootCount(), 1u);
}

TEST_F(TemplateStorageTest, AnInactiveCopyLeavesTheOriginalAloneAndWakesWhenActivated) {
  SceneObject& original = SceneObject::Create("Original");
  original.AddComponent<Recorder>(&journal);
  journal.clear();

  SceneObject& copy = InstantiateInactive(original);
  EXPECT_TRUE(original.activeSelf());
  EXPECT_FALSE(copy.activeSelf());
  EXPECT_TRUE(journal.empty()) << "no disable or enable of the original, no wake of the copy";
  copy.SetActive(true);
  EXPECT_EQ(journal, (Journal{"Original.Awake", "Original.OnEnable"}));
}

TEST_F(TemplateStorageTest, ShutdownDestroysTheStorageAndANewEngineStartsWithout) {
  SceneObject& stored = SceneObject::Create("Stored", World::templateStorage());
  const Ref<SceneObject> ref(&stored);
  World::Reset();
  EXPECT_FALSE(ref);
  EXPECT_EQ(World::templateStorage().childCount(), 0u);
}

}  // namespace
}  // namespace engine::test
