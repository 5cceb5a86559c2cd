// The runtime pool: items made on demand with their user data, listeners told in search order and
// the user data last, returned items reused oldest first, and returns it did not hand out logged.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/testing/test_engine.h"
#include "toolkit/pools/proto_spawner.h"
#include "toolkit/pools/templates_pool/template_pool_runtime.h"
#include "toolkit/pools/templates_pool/templates_pool_listener.h"

namespace Zarn::CoreUtils::Sources::Core::Collections::TemplatesPool {
namespace {

using engine::SceneObject;
using Journal = std::vector<std::string>;

// Writes "<object>.<event>" for every pool event it hears.
class JournalListener : public engine::Behaviour,
                        public ITemplatesPoolCreateListener,
                        public ITemplatesPoolSpawnListener,
                        public ITemplatesPoolDieListener {
  // Listens to all three events, so a journal shows which objects of a copy were told and in what
  // order, not merely that something was told.
  ENGINE_COMPONENT(JournalListener, "Test.JournalListener");

 public:
  void OnCreate(const void*, TemplatesPoolEventArgs& args) override { Write("OnCreate", args); }
  void OnSpawn(const void*, TemplatesPoolEventArgs& args) override { Write("OnSpawn", args); }
  void OnDie(const void*, TemplatesPoolEventArgs& args) override { Write("OnDie", args); }

  // AddListener sets this on the prototype only. Copies are never wired by hand, so they depend on
  // cloning to carry the pointer over, and Write uses it without a null check.
  Journal* journal = nullptr;

 private:
  void Write(const char* event, const TemplatesPoolEventArgs& args) {
    journal->push_back(sceneObject().name() + "." + event);
    // A listener may sit on the copy's root or deeper, so this tests ancestry and not equality.
    // For the root's own listener it relies on a transform counting as a child of itself.
    EXPECT_TRUE(transform().IsChildOf(args.instance->transform())) << "the args name the copy";
  }
};

// User data that hears spawns only.
struct Marker : ITemplatesPoolSpawnListener {
  void OnSpawn(const void*, TemplatesPoolEventArgs&) override {
    // Markers from UserDataFactoryDefault get no journal and stay silent; only JournalMarkers sets
    // one.
    if (journal != nullptr) journal->push_back("data.OnSpawn");
  }
  Journal* journal = nullptr;
};

class JournalMarkers final : public IUserDataFactory<Marker> {
 public:
  explicit JournalMarkers(Journal& journal) : _journal(journal) {}
  std::unique_ptr<Marker> Create() override {
    auto marker = std::make_unique<Marker>();
    marker->journal = &_journal;
    return marker;
  }

 private:
  // Held by reference, so the journal must outlive the factory and each pool that shares it.
  Journal& _journal;
};

class TemplatePoolRuntimeTest : public engine::testing::TestEngine {
 protected:
  void SetUp() override {
    TestEngine::SetUp();
    // Piece > (Body > Eye, Tail), the tail inactive.
    prototype = &SceneObject::Create("Piece");
    AddListener(*prototype);
    SceneObject& body = SceneObject::Create("Body", prototype->transform());
    AddListener(body);
    AddListener(SceneObject::Create("Eye", body.transform()));
    SceneObject& tail = SceneObject::Create("Tail", prototype->transform());
    AddListener(tail);
    // The tail gets its listener before it is switched off, so its absence from a journal shows
    // that the search skipped it, not that it had nothing to say.
    tail.SetActive(false);
    // Starts without children and apart from the prototype, so its childCount is the number of
    // copies made under it.
    parent = &SceneObject::Create("Pieces").transform();
  }

  void AddListener(SceneObject& object) {
    object.AddComponent<JournalListener>().journal = &journal;
  }

  std::vector<std::string> Errors() {
    std::vector<std::string> errors;
    for (const engine::LogRecord& record : logs().Records()) {
      if (record.level == engine::LogLevel::Error) errors.push_back(record.message);
    }
    return errors;
  }
  // What each error line is about.
  std::vector<std::string> ErrorContexts() {
    // Uses the same filter and order as Errors, so entry i of both lists comes from the same log
    // record.
    std::vector<std::string> contexts;
    for (const engine::LogRecord& record : logs().Records()) {
      if (record.level == engine::LogLevel::Error) contexts.push_back(record.context);
    }
    return contexts;
  }
  static std::string Described(const TemplatesPoolItem<Marker>& item) {
    // Must match the pool's log context character for character: a copy named Piece with id 7
    // gives "SceneObject 'Piece' (id 7)". The item's instance has to exist, since it is
    // dereferenced.
    return "SceneObject '" + item.instance()->name() + "' (id " +
           std::to_string(item.instance().id()) + ")";
  }

  // Pools made here share one prototype, parent and journal, so a test with two pools sees the
  // events and copies of both together.
  std::unique_ptr<TemplatePoolRuntime<Marker>> MakePool() {
    auto pool = std::make_unique<TemplatePoolRuntime<Marker>>(*prototype, parent);
    pool->SetUserDataFactory(std::make_shared<JournalMarkers>(journal));
    return pool;
  }

  Journal journal;
  SceneObject* prototype = nullptr;
  engine::Transform* parent = nullptr;
};

TEST_F(TemplatePoolRuntimeTest, ANewItemIsAPlainCopyWhoseListenersHearCreateThenSpawnUserDataLast) {
  TemplatePoolRuntime<Marker> pool(*prototype, parent);
  pool.SetUserDataFactory(std::make_shared<JournalMarkers>(journal));
  journal.clear();
  TemplatesPoolItem<Marker>& item = pool.Spawn();
  ASSERT_TRUE(item.instance());
  EXPECT_EQ(item.instance()->transform().parent(), parent);
  EXPECT_NE(item.userData(), nullptr);
  // Every object hears OnCreate before the first OnSpawn, and a parent comes before its children.
  // Three active objects give three entries per event, and the marker, which hears spawns only,
  // adds the seventh.
  EXPECT_EQ(journal, (Journal{"Piece.OnCreate", "Body.OnCreate", "Eye.OnCreate", "Piece.OnSpawn",
                              "Body.OnSpawn", "Eye.OnSpawn", "data.OnSpawn"}))
      << "inactive objects are not searched";
  EXPECT_EQ(pool.aliveCount(), 1u);

  journal.clear();
  pool.Return(item);
  // There is no entry for the user data, because Marker does not implement the die listener.
  EXPECT_EQ(journal, (Journal{"Piece.OnDie", "Body.OnDie", "Eye.OnDie"}));
  EXPECT_TRUE(item.instance()->activeSelf()) << "the pool itself never deactivates a copy";
  EXPECT_EQ(pool.deadCount(), 1u);
}

TEST_F(TemplatePoolRuntimeTest, ReturnedItemsAreReusedOldestFirstWithoutBeingMadeAgain) {
  const auto pool = MakePool();
  TemplatesPoolItem<Marker>& first = pool->Spawn();
  TemplatesPoolItem<Marker>& second = pool->Spawn();
  // Returned in the opposite order to spawning, so the two Spawn calls below must give second,
  // then first. Reuse by spawn order, or newest first, would give first and fail.
  pool->Return(second);
  pool->Return(first);
  journal.clear();
  EXPECT_EQ(&pool->Spawn(), &second);
  EXPECT_EQ(&pool->Spawn(), &first);
  EXPECT_EQ(journal.front(), "Piece.OnSpawn") << "no OnCreate for a reused item";
  EXPECT_EQ(parent->childCount(), 2u);
  // Both returned items are out again and the queue is empty, so this Spawn has to make a third
  // copy, taking childCount from 2 to 3.
  EXPECT_NE(&pool->Spawn(), &first);
  EXPECT_EQ(parent->childCount(), 3u);
}

TEST_F(TemplatePoolRuntimeTest, ReturnsItDidNotHandOutChangeNothingAndAreLogged) {
  const auto pool = MakePool();
  const auto other = MakePool();
  TemplatesPoolItem<Marker>& mine = pool->Spawn();
  TemplatesPoolItem<Marker>& foreign = other->Spawn();
  journal.clear();
  // The foreign item is alive, but in the other pool. As both pools write to one journal, its
  // staying empty shows that the copy did not hear OnDie.
  pool->Return(foreign);
  EXPECT_EQ(Errors(), (std::vector<std::string>{"TemplatePoolRuntime: bastard instance"}));
  EXPECT_EQ(ErrorContexts(), (std::vector<std::string>{Described(foreign)})) << "about the copy";
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(pool->aliveCount(), 1u);
  EXPECT_EQ(pool->deadCount(), 0u);

  // Drops the foreign item's record, so the lists below hold only what the double return logs.
  logs().Clear();
  pool->Return(mine);
  // The first return is valid and logs nothing. The second logs twice: the item is no longer among
  // the living, and it is already queued. A second queue entry would let two later spawns hand out
  // the same item.
  pool->Return(mine);
  EXPECT_EQ(Errors(),
            (std::vector<std::string>{"TemplatePoolRuntime: bastard instance",
                                      "TemplatePoolRuntime: repeatedly return instance"}));
  EXPECT_EQ(ErrorContexts(), (std::vector<std::string>{Described(mine), Described(mine)}));
  EXPECT_EQ(pool->deadCount(), 1u) << "queued once";
}

TEST_F(TemplatePoolRuntimeTest, SpawningANewItemWithoutAUserDataFactoryFailsBeforeMakingAnything) {
  TemplatePoolRuntimeFactory<Marker> factory;
  std::unique_ptr<ITemplatePool<Marker>> pool = factory.CreatePool(*prototype, parent);
  // A cast to a reference throws std::bad_cast when the pool lacks the interface, so the test
  // fails here instead of going on with a null pointer.
  auto& injection = dynamic_cast<IUserDataFactoryPropertyInjection<Marker>&>(*pool);
  EXPECT_EQ(injection.userDataFactory(), nullptr) << "no default factory";
  try {
    pool->Spawn();
    // Reached only when Spawn did not throw. An exception of another type is not caught below and
    // fails the test as well.
    ADD_FAILURE() << "spawned";
  } catch (const std::logic_error& error) {
    EXPECT_EQ(std::string(error.what()),
              "TemplatePoolRuntime: no user-data factory is set; set userDataFactory before Spawn");
  }
  // The missing factory has to be noticed before the prototype is copied, or a copy without an
  // item would be left under the parent.
  EXPECT_EQ(parent->childCount(), 0u);

  // The same pool is used again, so the failed Spawn must have left it in working order.
  injection.SetUserDataFactory(std::make_shared<UserDataFactoryDefault<Marker>>());
  TemplatesPoolItem<Marker>& item = pool->Spawn();
  EXPECT_NE(item.userData(), nullptr);
  EXPECT_EQ(parent->childCount(), 1u);
}

TEST_F(TemplatePoolRuntimeTest, TheListenerComponentRaisesItsEventsWithThePoolAndTheCopy) {
  SceneObject& balloon = SceneObject::Create("Balloon");
  TemplatesPoolListener& listener = balloon.AddComponent<TemplatesPoolListener>();
  Journal heard;
  const void* poolSeen = nullptr;
  // The handlers are added before the pool exists and hold poolSeen and heard by reference; both
  // are declared ahead of the pool and so outlive it.
  listener.onSpawn += engine::Lambda([&](const void* sender, TemplatesPoolEventArgs& args) {
    poolSeen = sender;
    heard.push_back(args.instance->name() + " spawned");
  });
  listener.onDie += engine::Lambda([&](const void*, TemplatesPoolEventArgs& args) {
    heard.push_back(args.instance->name() + " died");
  });

  TemplatePoolRuntime<Marker> pool(balloon, parent);
  pool.SetUserDataFactory(std::make_shared<UserDataFactoryDefault<Marker>>());
  TemplatesPoolItem<Marker>& item = pool.Spawn();
  pool.Return(item);
  EXPECT_EQ(poolSeen, &pool);
  EXPECT_EQ(heard, (Journal{"Balloon spawned", "Balloon died"}))
      << "handlers wired on the template";
  // The copy's component is not the template's, so the handlers were reached through the copy,
  // which must have received them in cloning.
  EXPECT_NE(item.instance()->GetComponent<TemplatesPoolListener>(), &listener);
}

TEST_F(TemplatePoolRuntimeTest, TheSpawnerMakesAPlainCopyAndFindsTheOriginsType) {
  ZCore::Patterns::RuntimeSpawner spawner;
  const JournalListener& origin = *prototype->GetComponent<JournalListener>();
  JournalListener* copy = ZCore::Patterns::ProtoSpawnerExtensions::Spawn(spawner, origin, parent);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, &origin);
  EXPECT_EQ(copy->transform().parent(), parent);
  // Only a component is passed in, yet its whole object is copied. The two direct children are
  // Body and the inactive Tail; Eye counts under Body.
  EXPECT_EQ(copy->transform().childCount(), 2u);
}

}  // namespace
}  // namespace Zarn::CoreUtils::Sources::Core::Collections::TemplatesPool
