/*
 * Checks how SingletonBinder turns a template component into one persistent copy shared by the
 * binders of its type. A binder gets a reference to the template, and instance() returns the
 * existing copy or makes one when there is none. The copy belongs to the running engine, so
 * destroying it or replacing the engine leads to a new one. Arguments, where the binder takes
 * them, are delivered before the copy becomes persistent.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/destroy.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "framework/services/core/singleton_binder.h"
#include "scene_fixture.h"

namespace Zarn::Core::Patterns {
namespace {

class Service : public engine::Behaviour {
  ENGINE_COMPONENT(Service, "Tests.Service");
};

class Configured : public engine::Behaviour, public ISingletonBinderAgs<std::string> {
  ENGINE_COMPONENT(Configured, "Tests.Configured");

 public:
  void SetArgs(std::string e) override {
    // Records the state at the moment of the call, since by the time instance() returns the copy
    // is persistent.
    argsWerePersistent = sceneObject().scene().isPersistent();
    args = std::move(e);
  }
  std::string args;
  // Starts as true so that the test's check for false also fails when SetArgs is never called.
  bool argsWerePersistent = true;
};

using SingletonBinderTest = SceneTest;

TEST_F(SingletonBinderTest, OneCopyKeptAcrossSceneLoadsAndRemadeAfterDestruction) {
  engine::SceneObject& prototype = engine::SceneObject::Create("service");
  Service& original = prototype.AddComponent<Service>();
  engine::SceneObject& holder = engine::SceneObject::Create("binders");
  auto& first = holder.AddComponent<SingletonBinder<Service>>(engine::Ref<Service>(original));
  auto& second = engine::SceneObject::Create("more").AddComponent<SingletonBinder<Service>>(
      engine::Ref<Service>(original));

  Service& instance = first.instance();
  EXPECT_NE(&instance, &original);
  EXPECT_EQ(&second.instance(), &instance);  // shared by every binder of the type
  EXPECT_TRUE(instance.sceneObject().scene().isPersistent());

  // Destroys the copy at once rather than at a frame boundary, so the other binder must notice
  // that it is gone. The reference "instance" must not be used after this.
  engine::DestroyNow(instance.sceneObject());
  Service& remade = second.instance();
  EXPECT_TRUE(remade.sceneObject().scene().isPersistent());
  EXPECT_EQ(engine::World::FindAll<Service>().size(), 2u);  // the template and the one copy
}

TEST_F(SingletonBinderTest, ANewEngineStartsWithoutTheCopy) {
  const auto makeBinder = [] {
    engine::SceneObject& prototype = engine::SceneObject::Create("service");
    Service& original = prototype.AddComponent<Service>();
    return &engine::SceneObject::Create("binder").AddComponent<SingletonBinder<Service>>(
        engine::Ref<Service>(original));
  };
  Service& first = makeBinder()->instance();
  // Taken now because "first" dangles once TearDown has ended its engine; the id is a value that
  // can still be compared.
  const engine::InstanceId firstId = first.id();
  TearDown();
  SetUp();
  Service& second = makeBinder()->instance();
  EXPECT_NE(second.id(), firstId);
  EXPECT_TRUE(second.sceneObject().scene().isPersistent());
  EXPECT_EQ(engine::World::FindAll<Service>().size(), 2u);  // this engine's template and copy
}

TEST_F(SingletonBinderTest, ArgumentsReachTheCopyBeforeItIsKept) {
  engine::SceneObject& prototype = engine::SceneObject::Create("configured");
  Configured& original = prototype.AddComponent<Configured>();
  auto& binder =
      engine::SceneObject::Create("binder").AddComponent<SingletonBinder<Configured, std::string>>(
          engine::Ref<Configured>(original), std::string("level 3"));
  Configured& instance = binder.instance();
  EXPECT_EQ(instance.args, "level 3");
  EXPECT_FALSE(instance.argsWerePersistent);
  EXPECT_TRUE(instance.sceneObject().scene().isPersistent());
  // The arguments go to the copy alone; the template stays as it was.
  EXPECT_EQ(original.args, "");
}

}  // namespace
}  // namespace Zarn::Core::Patterns
