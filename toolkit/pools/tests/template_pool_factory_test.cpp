// The minigames' object pool and the plain template factories: copies made in advance and asleep,
// handed out at the identity, active and then initialised, and taken back once per hand-out.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/core/destroy.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/di/container.h"
#include "engine/di/scopes.h"
#include "engine/reflect/program_types.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/scene_manager.h"
#include "engine/testing/content_folder.h"
#include "engine/testing/test_engine.h"
#include "pool_test_types.h"

namespace Zarn::ZCore::Patterns::testing {
namespace {

using engine::SceneObject;
using engine::Vec3;

class TemplatePoolFactoryTest : public engine::testing::TestEngine {
 protected:
  void SetUp() override {
    TestEngine::SetUp();
    // Content names these types by string, as in "Test.PiecePool", so they have to be registered
    // before a prefab or scene is read.
    engine::TypeRegistry& registry = engine::ProgramTypes::Registry();
    registry.Register<Piece>();
    registry.Register<PiecePool>();
    registry.Register<PieceFactory>();
    registry.Register<PieceArgsFactory>();
    container.BindSingle<Service>(service);
    // The template is left active, so a pool has to switch it off around each copy and back on
    // afterwards.
    SceneObject& templateObject = SceneObject::Create("Piece");
    prototype = &templateObject.AddComponent<Piece>();
  }

  // A pool filled by the container before its object wakes, as a scene's pools are.
  PiecePool& MakePool(int capacity = 10, bool inject = true) {
    SceneObject& object = SceneObject::Create("Pool");
    // Kept inactive while it is put together: Awake makes the copies, so waking now would find no
    // prototype, capacity, root or container.
    object.SetActive(false);
    idleRoot = &SceneObject::Create("Idle", object.transform()).transform();
    PiecePool& pool = object.AddComponent<PiecePool>();
    pool._prototype = prototype;
    pool._startCapacity = capacity;
    pool._childRoot = idleRoot;
    if (inject) container.Inject(object);
    // Wakes the pool, which makes its copies before this call returns; the tests count them
    // straight after MakePool.
    object.SetActive(true);
    return pool;
  }

  // Lists the pieces under the idle root in child order, handed out or not: Instantiate does not
  // move a copy away from the root, so one leaves this list only when its user gives it another
  // parent.
  std::vector<Piece*> IdleCopies() const {
    std::vector<Piece*> copies;
    for (std::size_t i = 0; i < idleRoot->childCount(); ++i) {
      copies.push_back(idleRoot->GetChild(i).sceneObject().GetComponent<Piece>());
    }
    return copies;
  }

  std::shared_ptr<Service> service = std::make_shared<Service>();
  engine::Container container;
  Piece* prototype = nullptr;
  // Set by MakePool, so after a second call IdleCopies looks at the newer pool.
  engine::Transform* idleRoot = nullptr;
};

TEST_F(TemplatePoolFactoryTest,
       ItMakesItsCopiesInAdvanceAsleepAndFilledAndMakesMoreOnlyWhenNoneIsIdle) {
  PiecePool& pool = MakePool();
  const std::vector<Piece*> copies = IdleCopies();
  ASSERT_EQ(copies.size(), 10u) << "the default capacity";
  EXPECT_EQ(pool.idleCount(), 10u);
  // Injection reaches a sleeping copy at once, while its Awake waits for the first activation.
  for (const Piece* copy : copies) {
    EXPECT_FALSE(copy->sceneObject().activeSelf());
    EXPECT_FALSE(copy->awoken);
    EXPECT_EQ(copy->service, service.get()) << "filled by the container";
  }
  EXPECT_TRUE(prototype->sceneObject().activeSelf()) << "the template's flag is given back";

  std::vector<Piece*> handedOut;
  // Awake queued the copies in the order it made them, so the front of the queue follows the child
  // order.
  for (int i = 0; i < 10; ++i) handedOut.push_back(pool.Instantiate({i}));
  EXPECT_EQ(handedOut, copies) << "oldest first";
  EXPECT_EQ(IdleCopies().size(), 10u) << "no copy made while one was idle";
  // The queue is empty after ten hand-outs, so TakeIdle gives null and Instantiate makes a copy on
  // the spot.
  Piece* eleventh = pool.Instantiate({10});
  ASSERT_NE(eleventh, nullptr);
  EXPECT_EQ(IdleCopies().size(), 11u) << "a new copy under the idle root";
  EXPECT_EQ(eleventh->number, 10);
  // A copy made on demand takes the same path as the early ones: made asleep, injected, and only
  // then activated.
  EXPECT_TRUE(eleventh->injectedAtAwake);
}

TEST_F(TemplatePoolFactoryTest, InitReachesACopyThatIsActiveAndAwakeAndFilledBeforeItWoke) {
  PiecePool& pool = MakePool(2);
  Piece* piece = pool.Instantiate({7});
  ASSERT_NE(piece, nullptr);
  EXPECT_EQ(piece->number, 7);
  EXPECT_EQ(piece->inits, 1);
  // Instantiate activates before it calls Init; with those two steps swapped, both this check and
  // the next would fail.
  EXPECT_TRUE(piece->activeAtInit);
  EXPECT_TRUE(piece->awakeAtInit);
  EXPECT_TRUE(piece->injectedAtAwake);
}

TEST_F(TemplatePoolFactoryTest, AReturnedCopyComesBackAtTheIdentityUnderTheIdleRoot) {
  PiecePool& pool = MakePool(1);
  // Moving the root off the origin tells a local identity from a world one, and makes keeping the
  // world position a real test: a piece at world x 3 gets local x 3 - 100 = -97 under this root.
  idleRoot->SetLocalPosition({100, 0, 0});
  Piece* piece = pool.Instantiate({1});
  SceneObject& elsewhere = SceneObject::Create("Board");
  piece->transform().SetParent(&elsewhere.transform());
  piece->transform().SetLocalPosition({3, 4, 5});
  piece->transform().SetLocalEulerAngles({0, 0, 45});
  piece->transform().SetLocalScale({2, 2, 2});

  piece->Finish();
  EXPECT_FALSE(piece->sceneObject().activeSelf());
  EXPECT_EQ(piece->transform().parent(), idleRoot);
  // Compared with a tolerance, since the position goes through the root's offset and back in
  // floating point.
  EXPECT_LT(Vec3::Distance(piece->transform().position(), Vec3(3, 4, 5)), 1e-4f)
      << "its place in the world is kept while it is idle";

  // With a capacity of 1, getting the same address back shows that the returned copy was reused
  // and no second one made.
  EXPECT_EQ(pool.Instantiate({2}), piece);
  // The pool resets position, rotation and scale on hand-out, not on return, so the 45 degree turn
  // and the double scale are gone only now.
  EXPECT_EQ(piece->transform().localPosition(), Vec3::zero);
  EXPECT_EQ(piece->transform().localRotation(), engine::Quat::identity);
  EXPECT_EQ(piece->transform().localScale(), Vec3::one);
  EXPECT_EQ(piece->number, 2);
}

TEST_F(TemplatePoolFactoryTest, ACopyReturnedTwiceIsQueuedOnceAndCopiesComeBackInReturnOrder) {
  PiecePool& pool = MakePool(3);
  Piece* a = pool.Instantiate({1});
  Piece* b = pool.Instantiate({2});
  Piece* c = pool.Instantiate({3});
  EXPECT_EQ(pool.idleCount(), 0u);
  b->Finish();
  b->Finish();  // unsubscribed by the first return
  // A second entry for b would let two later calls hand the same copy to two users.
  EXPECT_EQ(pool.idleCount(), 1u);
  c->Finish();
  a->Finish();
  a->Finish();
  EXPECT_EQ(pool.idleCount(), 3u);
  // The queue now holds b, c, a: the order of return, not the order a, b, c in which they were
  // first handed out.
  EXPECT_EQ(pool.Instantiate({4}), b);
  EXPECT_EQ(pool.Instantiate({5}), c);
  EXPECT_EQ(pool.Instantiate({6}), a);
  // All three are out again, so this call has to make a fourth copy.
  Piece* fresh = pool.Instantiate({7});
  EXPECT_NE(fresh, a);
  EXPECT_NE(fresh, b);
  EXPECT_NE(fresh, c);

  // A copy its user destroyed while it was idle is simply gone.
  fresh->Finish();
  a->Finish();
  // The destroyed copy was returned first and stands at the front of the queue. Its weak reference
  // now reads null, so TakeIdle drops it and goes on to a.
  engine::DestroyNow(fresh->sceneObject());
  EXPECT_EQ(pool.Instantiate({8}), a);
}

TEST_F(TemplatePoolFactoryTest, APoolWithoutPrototypeOrContainerSaysSo) {
  // Takes the template out of the fixture, so that MakePool leaves the pool's prototype null; it
  // is put back for the second half.
  Piece* const pieceTemplate = std::exchange(prototype, nullptr);
  PiecePool& empty = MakePool(3);
  EXPECT_EQ(empty.idleCount(), 0u);
  // With nothing idle, Instantiate tries to make a copy, finds no prototype and returns null
  // before it touches any instance.
  EXPECT_EQ(empty.Instantiate({1}), nullptr);
  // The line begins with the base template's kFactoryName, not with PiecePool; 'Pool' is the name
  // of the scene object.
  EXPECT_TRUE(logs().Contains(engine::LogLevel::Error,
                              "TemplatePoolFactory 'Pool': there is no prototype to copy"));

  prototype = pieceTemplate;
  logs().Clear();
  // A missing container is logged but does not stop Awake, unlike a missing prototype, so two
  // plain copies are still made.
  PiecePool& uninjected = MakePool(2, false);
  EXPECT_TRUE(logs().Contains(engine::LogLevel::Error,
                              "TemplatePoolFactory 'Pool': no container was injected"));
  Piece* piece = uninjected.Instantiate({1});
  ASSERT_NE(piece, nullptr) << "plain copies instead";
  EXPECT_EQ(piece->service, nullptr);
  EXPECT_EQ(piece->number, 1);
}

TEST_F(TemplatePoolFactoryTest, AStartCapacityFromContentIsBoundedAndLogged) {
  constexpr auto kMax = PiecePool::kMaxStartCapacity;
  // One over the limit, 10'001, is the smallest capacity that is cut; exactly 10'000 are made.
  PiecePool& pool = MakePool(kMax + 1);
  EXPECT_EQ(pool.idleCount(), static_cast<std::size_t>(kMax));
  EXPECT_TRUE(logs().Contains(engine::LogLevel::Error,
                              "TemplatePoolFactory 'Pool': _startCapacity " +
                                  std::to_string(kMax + 1) + " is more than the " +
                                  std::to_string(kMax) + " copies a pool makes in advance"));
  // The cut leaves a working pool, with copies to hand out.
  EXPECT_NE(pool.Instantiate({1}), nullptr);
}

TEST_F(TemplatePoolFactoryTest, FactoriesMakeACopyPerCallWithTheTemplatesOwnActiveFlag) {
  SceneObject& object = SceneObject::Create("Factories");
  object.SetActive(false);
  PieceFactory& plain = object.AddComponent<PieceFactory>();
  PieceArgsFactory& withArgs = object.AddComponent<PieceArgsFactory>();
  plain._prototype = prototype;
  plain._childRoot = &object.transform();
  // Its child root is left unset on purpose; the parent check below depends on that.
  withArgs._prototype = prototype;
  container.Inject(object);
  object.SetActive(true);

  Piece* first = plain.Instantiate();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->transform().parent(), &object.transform());
  EXPECT_TRUE(first->awoken);
  EXPECT_TRUE(first->injectedAtAwake);
  EXPECT_EQ(first->inits, 0);
  // A second call gives a different piece although the first still exists, unlike a pool, which
  // hands returned copies out again.
  EXPECT_NE(plain.Instantiate(), first) << "nothing is pooled";

  Piece* given = withArgs.Instantiate({5});
  ASSERT_NE(given, nullptr);
  EXPECT_EQ(given->transform().parent(), nullptr) << "no child root: a root of the scene";
  EXPECT_EQ(given->number, 5);
  EXPECT_TRUE(given->awakeAtInit);

  // Here the copy follows the template's flag, where a pool would activate it. The arguments still
  // arrive, so Init runs on a piece that has not woken.
  prototype->sceneObject().SetActive(false);
  Piece* asleep = withArgs.Instantiate({6});
  EXPECT_FALSE(asleep->sceneObject().activeSelf()) << "a copy of an inactive template sleeps";
  EXPECT_FALSE(asleep->awoken);
  EXPECT_EQ(asleep->service, service.get());
  EXPECT_EQ(asleep->number, 6);
}

// A factory kept past the container that filled it makes nothing rather than copy through the
// container's freed memory (the address sanitizer would catch that), says why, and never calls
// Init on a copy it did not make.
TEST_F(TemplatePoolFactoryTest, FactoriesWhoseContainerIsGoneMakeNoCopyAndSaySo) {
  SceneObject& object = SceneObject::Create("Factories");
  object.SetActive(false);
  PieceFactory& plain = object.AddComponent<PieceFactory>();
  PieceArgsFactory& withArgs = object.AddComponent<PieceArgsFactory>();
  plain._prototype = prototype;
  withArgs._prototype = prototype;
  // A separate container built on the fixture's one, so it can be destroyed alone while the
  // fixture's stays.
  auto sceneContainer = std::make_unique<engine::Container>(&container);
  sceneContainer->Inject(object);
  object.SetActive(true);
  ASSERT_NE(plain.Instantiate(), nullptr) << "made while its container is there";
  // The baseline is taken after the successful copy; a copy made and then abandoned by the refused
  // calls would raise the count.
  const std::size_t pieces = engine::World::FindAll<Piece>(true).size();

  // Both factories still hold their handles to the container that is freed here.
  sceneContainer.reset();
  logs().Clear();
  EXPECT_EQ(plain.Instantiate(), nullptr);
  EXPECT_EQ(withArgs.Instantiate({4}), nullptr);
  EXPECT_EQ(engine::World::FindAll<Piece>(true).size(), pieces) << "no copy was made";
  // One error for each of the two refused calls; the log was cleared just before them, so earlier
  // lines do not count.
  EXPECT_EQ(logs().Count(engine::LogLevel::Error), 2u);
  EXPECT_TRUE(logs().Contains(engine::LogLevel::Error,
                              "TemplateFactory 'Factories': its injection container is gone"));
  EXPECT_FALSE(logs().Contains(engine::LogLevel::Error, "no container was injected"))
      << "one was injected; it has gone since";
}

TEST_F(TemplatePoolFactoryTest, ContentSetsAPoolsFieldsAndItsSceneFillsIt) {
  engine::testing::ContentFolder content;
  content.Entry("prefabs/piece", "prefabs/piece.prefab.json", "Template",
                R"({"objects": [{"components": [{"type": "Test.Piece"}]}]})");
  // The "$id" of 2 points at the child object with id 2 in the same prefab, and the capacity of 3
  // replaces the field's default of 10.
  content.Entry("prefabs/pool", "prefabs/pool.prefab.json", "Template", R"({"objects": [{
      "name": "Pool",
      "components": [{"type": "Test.PiecePool",
                      "fields": {"_prototype": {"$asset": "prefabs/piece"}, "_startCapacity": 3,
                                 "_childRoot": {"$id": 2}}}],
      "children": [{"id": 2, "name": "Idle"}]}]})");
  ASSERT_TRUE(content.Open());
  auto handle = engine::Assets::LoadAssetAsync<SceneObject>("prefabs/pool");
  // The load is asynchronous and its result is read only after the engine has taken a step.
  Step();
  ASSERT_TRUE(handle.Result()) << handle.error();

  // Made through the container, so the pool is injected before it wakes and can fill its own
  // copies.
  SceneObject& copy = container.InstantiateTemplate(*handle.Result());
  const PiecePool& pool = *copy.GetComponent<PiecePool>();
  EXPECT_EQ(pool._startCapacity, 3);
  // This is the new copy's own child: the reference inside the prefab must lead to it and not to
  // the prefab's object.
  idleRoot = &copy.transform().GetChild(0);
  EXPECT_EQ(pool._childRoot.get(), idleRoot);
  const std::vector<Piece*> copies = IdleCopies();
  ASSERT_EQ(copies.size(), 3u);
  EXPECT_EQ(copies[0]->service, service.get());
  EXPECT_FALSE(copies[0]->sceneObject().activeSelf());
}

// A pool made persistent outlives the scene that filled it, and that scene's container with it:
// copies it has go on being handed out, a new one is refused with the reason (no read of the
// container's freed memory, which the address sanitizer would catch).
TEST_F(TemplatePoolFactoryTest, APoolThatOutlivesItsScenesContainerRefusesNewCopiesClearly) {
  engine::testing::ContentFolder content;
  content.Entry("prefabs/piece", "prefabs/piece.prefab.json", "Template",
                R"({"objects": [{"components": [{"type": "Test.Piece"}]}]})");
  // The scope component gives this scene a container of its own, which fills the pool. A capacity
  // of 1 leaves one copy for later and makes the second request need the container.
  content.File("scenes/Board.scene.json", R"({"objects": [
      {"name": "Context", "components": [{"type": "Engine.SceneScope"}]},
      {"name": "Pool",
       "components": [{"type": "Test.PiecePool",
                       "fields": {"_prototype": {"$asset": "prefabs/piece"}, "_startCapacity": 1,
                                  "_childRoot": {"$id": 2}}}],
       "children": [{"id": 2, "name": "Idle"}]}]})");
  content.File("scenes/Menu.scene.json", R"({"objects": [{"name": "Menu"}]})");
  ASSERT_TRUE(content.Open());
  engine::SceneManager::LoadScene("scenes/Board.scene.json");
  Step();
  PiecePool* pool = engine::World::FindAll<PiecePool>(true).front();
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->idleCount(), 1u) << "made through the scene's container";
  // The idle root is a child of this object, so it and the copy beneath it stay with the pool when
  // the scene goes.
  engine::MarkPersistent(pool->sceneObject());

  engine::SceneManager::LoadScene("scenes/Menu.scene.json");
  Step(2);  // the board unloads, and its scope and container are freed with it
  // Confirms the scope is really gone; otherwise the refusal below would prove nothing.
  ASSERT_TRUE(engine::World::FindAll<engine::SceneScope>(true).empty());
  logs().Clear();

  // An idle copy comes straight from the queue, and that path does not look at the container
  // handle.
  Piece* idle = pool->Instantiate({1});
  ASSERT_NE(idle, nullptr) << "the copy made in advance needs no container";
  EXPECT_EQ(idle->number, 1);
  // The queue is empty now, so a copy is needed. The prototype is checked before the container, so
  // the message below also shows that the prefab is still there.
  EXPECT_EQ(pool->Instantiate({2}), nullptr);
  EXPECT_TRUE(logs().Contains(engine::LogLevel::Error,
                              "TemplatePoolFactory 'Pool': its injection container is gone"));
}

}  // namespace
}  // namespace Zarn::ZCore::Patterns::testing
