/*
 * Tests the store that owns objects created at run time outside the scene tree. Assets report
 * their destruction through a flag owned by the test, and refs show when an object stops being
 * alive. The tests cover the ways an asset can end: at a phase boundary, at once, after a delay,
 * or at shutdown.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/destroy.h"
#include "engine/core/object_store.h"
#include "engine/core/ref.h"
#include "engine/testing/test_engine.h"

namespace engine::test {
namespace {

// A stand-in for a runtime asset; it may own another stored asset, as a sprite sheet owns its
// sprites, and destroys it with itself.
class Asset : public Object {
 public:
  explicit Asset(std::string name, bool* destroyed = nullptr)
      : Object(std::move(name)), _destroyed(destroyed) {}
  ~Asset() override {
    if (_destroyed != nullptr) *_destroyed = true;
    // The ref yields null if the part has already been freed, so the owner and its part can go in
    // either order without a double destruction.
    if (Object* part = _part.get()) DestroyNow(*part);
  }
  std::string_view typeName() const override { return "Asset"; }

  Ref<Object> _part;

 private:
  bool* _destroyed;
};

class Other : public Object {
 public:
  Other() : Object("other") {}
};

class ObjectStoreTest : public engine::testing::TestEngine {};

TEST_F(ObjectStoreTest, DestroyFreesAStoredAssetAtTheNextPhaseBoundary) {
  bool destroyed = false;
  Asset& asset = ObjectStore::Create<Asset>("texture", &destroyed);
  ObjectStore::Create<Other>();
  const Ref<Asset> ref(asset);
  EXPECT_TRUE(ObjectStore::Holds(asset));
  EXPECT_EQ(ObjectStore::LiveCount<Asset>(), 1u);
  // Counting by the base class includes every derived type, here one Asset and one Other; after
  // the asset is destroyed the Other remains, so the size is 1.
  EXPECT_EQ(ObjectStore::LiveCount<Object>(), 2u);

  Destroy(asset);
  EXPECT_TRUE(ref) << "still there until the phase boundary";
  Step();
  EXPECT_FALSE(ref);
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(ObjectStore::LiveCount<Asset>(), 0u);
  EXPECT_EQ(ObjectStore::size(), 1u);
}

TEST_F(ObjectStoreTest, DestroyNowAndDelayedDestroyFollowTheObjectRules) {
  Asset& now = ObjectStore::Create<Asset>("now");
  const Ref<Asset> nowRef(now);
  DestroyNow(now);
  EXPECT_FALSE(nowRef);
  DestroyNow(nowRef);  // a missing ref is ignored

  const Ref<Asset> later(ObjectStore::Create<Asset>("later"));
  Destroy(later, 0.5);
  // Stops at 0.4 s, short of the 0.5 s delay; the next 0.2 s carry the clock past it to 0.6.
  StepSeconds(0.4);
  EXPECT_TRUE(later);
  StepSeconds(0.2);
  EXPECT_FALSE(later);
}

TEST_F(ObjectStoreTest, AnAssetOwnedElsewhereIsNotDestroyedButLogged) {
  // Lives on the stack, so the store does not own it and must not free it; the request is refused
  // with an error in the log.
  Asset loaded("loaded");
  Destroy(loaded);
  Step();
  EXPECT_TRUE(loaded.isAlive());
  EXPECT_TRUE(logs().Contains(LogLevel::Error, "an asset made at run time"));
}

TEST_F(ObjectStoreTest, ShutdownFreesWhatNobodyDestroyedIncludingWhatDestructorsDestroy) {
  bool outerGone = false;
  bool partGone = false;
  Asset& outer = ObjectStore::Create<Asset>("outer", &outerGone);
  outer._part = &ObjectStore::Create<Asset>("part", &partGone);
  // Called by hand so the flags can be read after shutdown, while they are still in scope for the
  // destructors to write to. The test framework calls it once more afterwards.
  TearDown();
  EXPECT_TRUE(outerGone);
  EXPECT_TRUE(partGone);
}

TEST_F(ObjectStoreTest, AdoptTakesOwnershipOfALiveObject) {
  auto made = std::make_unique<Asset>("adopted");
  // Ownership moves but the object does not, so the returned reference is the way to reach it once
  // the unique_ptr is empty.
  Object& adopted = ObjectStore::Adopt(std::move(made));
  EXPECT_TRUE(ObjectStore::Holds(adopted));
  EXPECT_THROW(ObjectStore::Adopt(nullptr), std::invalid_argument);
}

}  // namespace
}  // namespace engine::test
