#include <gtest/gtest.h>

#include <string>
#include <unordered_set>

#include "engine/core/core.h"
#include "engine/core/event/event.h"
#include "engine/testing/test_engine.h"

namespace engine::test {
namespace {

class Target : public Behaviour {
  ENGINE_COMPONENT(Target, "Test.Target");

 public:
  int hits = 0;
  void Hit() { ++hits; }
  int Count() const { return hits; }
};

struct ITouchable {
  virtual ~ITouchable() = default;
  virtual void Touch() = 0;
};

class Touchable : public Behaviour, public ITouchable {
  ENGINE_COMPONENT(Touchable, "Test.Touchable");

 public:
  bool touched = false;
  void Touch() override { touched = true; }
};

using RefTest = engine::testing::TestEngine;

TEST_F(RefTest, ReadsMissingOnceTheObjectIsDestroyed) {
  SceneObject& object = SceneObject::Create("Player");
  Target& target = object.AddComponent<Target>();
  Ref<SceneObject> objectRef = object;
  Ref<Target> targetRef = target;
  const InstanceId id = object.id();

  EXPECT_TRUE(objectRef);
  EXPECT_EQ(objectRef.get(), &object);
  EXPECT_EQ(targetRef->hits, 0);

  DestroyNow(object);

  EXPECT_FALSE(objectRef);
  EXPECT_EQ(targetRef.get(), nullptr);
  EXPECT_TRUE(objectRef == nullptr);
  EXPECT_TRUE(objectRef == targetRef);           // both missing
  EXPECT_TRUE(objectRef == Ref<SceneObject>());  // and equal to a ref never set
  EXPECT_EQ(objectRef.id(), id);                 // the id is kept
  try {
    (void)objectRef->name();
    FAIL() << "-> on a missing ref must throw";
  } catch (const MissingReferenceError& error) {
    EXPECT_EQ(std::string(error.what()),
              "SceneObject 'Player' (id " + std::to_string(id) + ") was destroyed");
  }
  try {
    (void)targetRef->hits;
    FAIL();
  } catch (const MissingReferenceError& error) {
    EXPECT_EQ(std::string(error.what()),
              "Test.Target 'Player' (id " + std::to_string(targetRef.id()) + ") was destroyed");
  }
  EXPECT_THROW(*Ref<Target>(), MissingReferenceError);
}

TEST_F(RefTest, EqualityIsSameLiveObject) {
  SceneObject& a = SceneObject::Create("A");
  SceneObject& b = SceneObject::Create("B");
  Touchable& touchable = a.AddComponent<Touchable>();
  EXPECT_TRUE(Ref<SceneObject>(a) == Ref<SceneObject>(a));
  EXPECT_FALSE(Ref<SceneObject>(a) == Ref<SceneObject>(b));
  EXPECT_FALSE(Ref<SceneObject>(a) == nullptr);
  // An interface ref finds its object by a cross cast and compares with the concrete ref.
  Ref<ITouchable> asInterface = static_cast<ITouchable*>(&touchable);
  EXPECT_TRUE(asInterface == Ref<Touchable>(touchable));
  asInterface->Touch();
  EXPECT_TRUE(touchable.touched);
  Ref<Component> upcast = Ref<Touchable>(touchable);
  EXPECT_EQ(upcast.get(), &touchable);
}

TEST_F(RefTest, HashStaysTheSameAfterDestruction) {
  SceneObject& a = SceneObject::Create("A");
  Ref<SceneObject> ref = a;
  std::unordered_set<Ref<SceneObject>> set{ref};
  DestroyNow(a);
  EXPECT_EQ(set.count(ref), 1u);
}

// Hashed containers key refs by identity: destroyed objects stay distinct keys that their own refs
// still find, while == keeps the engine's rule that every missing ref is equal.
TEST_F(RefTest, HashedContainersKeyRefsByIdentityThroughDestruction) {
  SceneObject& a = SceneObject::Create("A");
  SceneObject& b = SceneObject::Create("B");
  const Ref<SceneObject> refA = a;
  const Ref<SceneObject> refB = b;
  std::unordered_set<Ref<SceneObject>> set{refA, refB};
  DestroyNow(a);
  DestroyNow(b);

  EXPECT_TRUE(refA == refB);  // both missing
  EXPECT_EQ(set.size(), 2u);
  EXPECT_EQ(set.count(refA), 1u);
  EXPECT_EQ(set.count(refB), 1u);
  EXPECT_EQ(set.count(Ref<SceneObject>()), 0u);
  EXPECT_TRUE(set.insert(refA).second == false) << "the same object is one key";
  EXPECT_EQ(sizeof(Ref<SceneObject>), 8u);
}

TEST_F(RefTest, WeakBindingIsANoOpOnceTheTargetIsGone) {
  SceneObject& object = SceneObject::Create("A");
  Target& target = object.AddComponent<Target>();
  Event<> fired;
  fired += Bind(Ref<Target>(target), &Target::Hit);
  fired.Invoke();
  EXPECT_EQ(target.hits, 1);
  const auto count = Bind(Ref<Target>(target), &Target::Count);
  EXPECT_EQ(count(), 1);

  const Ref<Target> ref = target;
  DestroyNow(object);
  fired.Invoke();  // nothing to call, nothing freed touched
  EXPECT_EQ(count(), 0);
  // Removal still works after the target is gone: the identity is the object's id.
  fired -= Bind(ref, &Target::Hit);
  EXPECT_FALSE(fired.HasSubscribers());
}

}  // namespace
}  // namespace engine::test
