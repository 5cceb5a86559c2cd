/*
 * Tests weak references to engine objects: what a ref answers while its object lives, after it is
 * destroyed, and when it was never set. Identity and liveness are kept apart, so a ref compares,
 * sorts and hashes the same for its whole life, while its truth value follows the object. Bound
 * member functions build on the same refs, which lets an event outlast the objects that subscribed
 * to it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/core.h"
#include "engine/core/event/event.h"
#include "engine/core/log_context.h"
#include "engine/testing/test_engine.h"

namespace engine::test {
namespace {

class Target : public Behaviour {
  ENGINE_COMPONENT(Target, "Test.Target");

 public:
  int hits = 0;
  // Returns nothing while Count returns a number, so the two cover both kinds of bound call.
  void Hit() { ++hits; }
  int Count() const { return hits; }
};

// Has no engine base class, so a ref of this type must get from the interface to the object behind
// it.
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
  // Saved now because the object itself may not be read after DestroyNow.
  const InstanceId id = object.id();

  EXPECT_TRUE(objectRef);
  EXPECT_EQ(objectRef.get(), &object);
  EXPECT_EQ(targetRef->hits, 0);

  DestroyNow(object);

  EXPECT_FALSE(objectRef);
  EXPECT_EQ(targetRef.get(), nullptr);
  EXPECT_FALSE(targetRef) << "both missing";
  EXPECT_TRUE(objectRef.isSet()) << "a destroyed object is still the one it names";
  EXPECT_FALSE(Ref<SceneObject>().isSet());
  EXPECT_EQ(objectRef.id(), id);  // the id is kept
  // Type, name and id can still be reported after the destruction, which is what makes the error
  // messages below useful.
  EXPECT_EQ(objectRef.Describe(), "SceneObject 'Player' (id " + std::to_string(id) + ")");
  EXPECT_EQ(LogContextOf(objectRef).description, objectRef.Describe());
  EXPECT_EQ(LogContextOf(Ref<SceneObject>()).description, "") << "a ref never set is about nothing";
  // Caught by hand instead of with EXPECT_THROW, so that the message can be compared as well as
  // the type.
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
    // A component's message combines its registered type name with the name of the object it sat
    // on, so it says 'Player' and not a name of its own.
    EXPECT_EQ(std::string(error.what()),
              "Test.Target 'Player' (id " + std::to_string(targetRef.id()) + ") was destroyed");
  }
  // A ref that was never set throws the same error type as one whose object was destroyed.
  EXPECT_THROW(*Ref<Target>(), MissingReferenceError);
}

TEST_F(RefTest, EqualityIsSameLiveObject) {
  SceneObject& a = SceneObject::Create("A");
  SceneObject& b = SceneObject::Create("B");
  Touchable& touchable = a.AddComponent<Touchable>();
  EXPECT_TRUE(Ref<SceneObject>(a) == Ref<SceneObject>(a));
  EXPECT_FALSE(Ref<SceneObject>(a) == Ref<SceneObject>(b));
  EXPECT_TRUE(Ref<SceneObject>(a)) << "live";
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
  // A hash that depended on the object being alive would look in the wrong bucket here and lose
  // the entry.
  EXPECT_EQ(set.count(ref), 1u);
}

// `ref == nullptr` could ask "destroyed or never set" or "never set": the caller says which with
// `!ref` or `isSet()`, so the comparison must not compile, either way round.
template <class R>
concept EqualsNullptr = requires(const R& ref) {
  ref == nullptr;
};
template <class R>
concept NullptrEquals = requires(const R& ref) {
  nullptr == ref;
};
static_assert(!EqualsNullptr<Ref<SceneObject>> && !NullptrEquals<Ref<SceneObject>>);
static_assert(!EqualsNullptr<Ref<ITouchable>> && !NullptrEquals<Ref<ITouchable>>);
// A control for the two checks above: if the concept were false for everything, they would pass
// without proving anything.
static_assert(EqualsNullptr<SceneObject*>, "the check sees a comparison that exists");

// A ref is its object's identity: a vector, an ordered and a hashed container agree about every
// ref, its object destroyed or not, and whether the object lives is asked apart.
TEST_F(RefTest, VectorsOrderedAndHashedContainersAgreeAboutDestroyedObjects) {
  SceneObject& a = SceneObject::Create("A");
  SceneObject& b = SceneObject::Create("B");
  SceneObject& c = SceneObject::Create("C");
  const Ref<SceneObject> refA = a;
  const Ref<SceneObject> refB = b;
  const Ref<SceneObject> refC = c;
  // The three containers exercise different operators: the linear search uses ==, the ordered set
  // uses <, and the hashed one uses the hash together with ==.
  const std::vector<Ref<SceneObject>> list{refA, refB, refC};
  std::set<Ref<SceneObject>> ordered{refA, refB, refC};
  std::unordered_set<Ref<SceneObject>> hashed{refA, refB, refC};
  DestroyNow(a);
  // Two objects are destroyed, not one, so that refs comparing equal merely because both are
  // missing would be noticed.
  DestroyNow(b);

  // Keeps "alive" and "listed" as separate answers, since a destroyed object is no longer alive
  // but must still be found.
  struct Probe {
    Ref<SceneObject> ref;
    bool alive;
    bool listed;
    const char* what;
  };
  const Probe probes[] = {
      {refA, false, true, "a destroyed object"},
      {Ref<SceneObject>(refB), false, true, "a copy of a ref to another destroyed object"},
      {refC, true, true, "a live object"},
      {Ref<SceneObject>(), false, false, "a ref never set"},
  };
  for (const Probe& probe : probes) {
    EXPECT_EQ(static_cast<bool>(probe.ref), probe.alive) << probe.what;
    EXPECT_EQ(std::find(list.begin(), list.end(), probe.ref) != list.end(), probe.listed)
        << probe.what;
    EXPECT_EQ(ordered.count(probe.ref), probe.listed ? 1u : 0u) << probe.what;
    EXPECT_EQ(hashed.count(probe.ref), probe.listed ? 1u : 0u) << probe.what;
  }
  EXPECT_FALSE(refA == refB) << "two destroyed objects stay two";
  EXPECT_TRUE(refA != Ref<SceneObject>()) << "and neither is a ref never set";
  EXPECT_TRUE(Ref<SceneObject>() == Ref<SceneObject>());
  // Exactly this is needed for both to stay in a std::set: if neither sorted before the other, the
  // set would treat them as one key.
  EXPECT_TRUE(refA < refB || refB < refA);
  EXPECT_FALSE(ordered.insert(refA).second) << "the same object is one key";
  EXPECT_FALSE(hashed.insert(refB).second);
  // Refs are held in large numbers and passed by value, so growth beyond eight bytes should be a
  // deliberate change.
  EXPECT_EQ(sizeof(Ref<SceneObject>), 8u);
}

TEST_F(RefTest, WeakBindingIsANoOpOnceTheTargetIsGone) {
  SceneObject& object = SceneObject::Create("A");
  Target& target = object.AddComponent<Target>();
  Event<> fired;
  // The binding holds a weak ref, so subscribing does not keep the target alive and the target
  // need not unsubscribe before it is destroyed.
  fired += Bind(Ref<Target>(target), &Target::Hit);
  fired.Invoke();
  EXPECT_EQ(target.hits, 1);
  const auto count = Bind(Ref<Target>(target), &Target::Count);
  EXPECT_EQ(count(), 1);

  // Made while the target exists, since the plain reference cannot be used to build a ref after
  // the next line.
  const Ref<Target> ref = target;
  DestroyNow(object);
  fired.Invoke();  // nothing to call, nothing freed touched
  // With no target to ask, a bound function that returns a value gives zero for an int, although
  // the last real count was 1.
  EXPECT_EQ(count(), 0);
  // Removal still works after the target is gone: the identity is the object's id.
  fired -= Bind(ref, &Target::Hit);
  EXPECT_FALSE(fired.HasSubscribers());
}

}  // namespace
}  // namespace engine::test
