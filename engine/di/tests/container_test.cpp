// The container: bindings along a parent chain, inject methods resolved by type, and copies of
// templates filled before they wake.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/destroy.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/di/container.h"
#include "engine/reflect/program_types.h"
#include "engine/reflect/type_registry.h"
#include "engine/testing/sample_types.h"
#include "engine/testing/test_engine.h"

namespace engine {
namespace {

using Journal = std::vector<std::string>;
using testing::SampleClient;
using testing::SampleJournal;
using testing::SampleService;

// A contract outside the engine's object classes. SavesController has it as a second base, so a
// binding as Saves must deliver a pointer converted to that base, not the component's own address.
class Saves {
 public:
  virtual ~Saves() = default;
};
class SavesController final : public Behaviour, public Saves {
  ENGINE_COMPONENT(SavesController, "Test.SavesController");
};

// Has two inject methods so that a test can let one resolve and the other fail. Their parameters
// cover three forms: a plain pointer, a Ref and a shared_ptr.
class Manager : public Behaviour {
  ENGINE_COMPONENT(Manager, "Test.Manager");

 public:
  static void Describe(TypeBuilder<Manager>& b) {
    b.name("Test.Manager")
        .inject("InjectControllers", &Manager::InjectControllers)
        .inject("InjectConfigs", &Manager::InjectConfigs);
  }
  void InjectControllers(Saves* given, Ref<SavesController> givenController) {
    saves = given;
    controller = givenController;
  }
  void InjectConfigs(std::shared_ptr<SampleService> given) { service = std::move(given); }

  Saves* saves = nullptr;
  Ref<SavesController> controller;
  std::shared_ptr<SampleService> service;
};

class ContainerTest : public testing::TestEngine {
 protected:
  void SetUp() override {
    TestEngine::SetUp();
    testing::RegisterSampleContentTypes(ProgramTypes::Registry());
    ProgramTypes::Registry().Register<Manager>();
  }
};

// Walks through lookup with a project container and a scene container below it: what only the
// parent has, what both have, what neither has under that contract, and what is left when the
// bound object dies.
TEST_F(ContainerTest, BindingsResolveHereThenInTheParentsAndByTheirContractOnly) {
  SceneObject& object = SceneObject::Create("Controllers");
  SavesController& controller = object.AddComponent<SavesController>();
  Container project;
  project.BindSingle<Saves>(Ref<SavesController>(&controller));
  project.BindSingle<SampleService>(std::make_shared<SampleService>(SampleService{"hi"}));
  Container scene(&project);
  auto local = std::make_shared<SampleService>(SampleService{"local"});
  // No duplicate is reported for this, although the parent binds the same contract: each container
  // keeps its own bindings.
  scene.BindSingle<SampleService>(local);

  EXPECT_EQ(scene.TryResolve<Saves>(), &controller) << "found in the parent";
  EXPECT_EQ(scene.Resolve<SampleService>().greeting, "local") << "the nearest binding wins";
  EXPECT_EQ(project.Resolve<SampleService>().greeting, "hi");
  EXPECT_EQ(scene.TryResolve<SavesController>(), nullptr) << "bound as Saves, not as itself";
  EXPECT_EQ(scene.TryResolve<Container>(), &scene) << "a container resolves itself";
  // Resolve throws where TryResolve gives nullptr, here for the same type that was just looked up
  // without success.
  try {
    scene.Resolve<SavesController>();
    ADD_FAILURE() << "resolved";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("Unable to resolve"), std::string::npos);
  }

  // The same object under the same contract still counts as a second binding, since only the
  // contract is compared.
  project.BindSingle<Saves>(Ref<SavesController>(&controller));
  EXPECT_TRUE(logs().Contains(LogLevel::Error, "is bound already"));

  // The binding itself stays in the project container; its reference now yields nullptr, and the
  // lookup reports that as not found.
  DestroyNow(object);
  EXPECT_EQ(scene.TryResolve<Saves>(), nullptr) << "an engine object is held weakly";
}

// InjectControllers can be resolved and InjectConfigs cannot, which shows that a failed method
// does not keep the others of its component from running.
TEST_F(ContainerTest, InjectMethodsGetWhatResolvesAndAnUnresolvedOneIsNamedAndSkipped) {
  SceneObject& controllers = SceneObject::Create("Controllers");
  SavesController& controller = controllers.AddComponent<SavesController>();
  Container container;
  container.BindSingle<Saves>(Ref<SavesController>(&controller));
  // The controller needs a second binding under its own type: the Ref<SavesController> parameter
  // is looked up by that contract, which the Saves binding does not answer. Without it
  // InjectControllers would be skipped as a whole.
  container.BindSingle<SavesController>(controller);

  SceneObject& root = SceneObject::Create("Root");
  Manager& manager = root.AddComponent<Manager>();
  SceneObject& hidden = SceneObject::Create("Hidden", root.transform());
  hidden.SetActive(false);
  Manager& inactive = hidden.AddComponent<Manager>();
  container.Inject(root);

  EXPECT_EQ(manager.saves, &controller);
  EXPECT_EQ(manager.controller.get(), &controller);
  EXPECT_EQ(inactive.saves, &controller) << "inactive objects are filled too";
  EXPECT_EQ(manager.service, nullptr);
  // The parameter appears under its C++ name, the fallback for a type the registry does not know,
  // while the component appears under its registered name.
  EXPECT_TRUE(logs().Contains(LogLevel::Error,
                              "Unable to resolve 'engine::testing::SampleService' "
                              "for 'Test.Manager.InjectConfigs'"));

  // Cleared so that the second pass would show if it reached the hidden object; the value of the
  // first pass would otherwise still be there.
  inactive.saves = nullptr;
  container.Inject(root, false);
  EXPECT_EQ(inactive.saves, nullptr) << "unless told to leave them";
}

TEST_F(ContainerTest, ACopyIsFilledBeforeItWakesAndACopyOfAnInactiveTemplateDoesNotWake) {
  Container container;
  container.BindSingle<SampleService>(std::make_shared<SampleService>(SampleService{"hello"}));
  SceneObject& original = SceneObject::Create("Proto");
  // A position other than the default lets the test see that the copy keeps its local values under
  // the new parent.
  original.transform().SetLocalPosition({1, 0, 0});
  SampleClient& client = original.AddComponent<SampleClient>();
  SceneObject& parent = SceneObject::Create("Parent");
  // Drops whatever making the original has journalled, so the lines compared below come from the
  // copy.
  SampleJournal().clear();

  SceneObject& copy = container.InstantiateTemplate(original, &parent.transform());
  EXPECT_EQ(copy.transform().parent(), &parent.transform());
  EXPECT_EQ(copy.transform().localPosition(), Vec3(1, 0, 0));
  const SampleClient& made = *copy.GetComponent<SampleClient>();
  EXPECT_EQ(made.greetingAtAwake, "hello") << "Awake sees what was injected";
  EXPECT_EQ(made.constructed, 1);
  EXPECT_EQ(SampleJournal(), (Journal{"Proto.Inject", "Proto.Awake", "Proto.OnEnable"}))
      << "and the original is left alone";

  // Now the template itself is inactive, so its copy must be filled and then left asleep.
  original.SetActive(false);
  SampleJournal().clear();
  // Takes a component instead of an object and returns the matching component of the copy, which
  // has to differ from the one passed in.
  SampleClient& asleep = container.InstantiateTemplateFor(client, &parent.transform());
  EXPECT_NE(&asleep, &client);
  EXPECT_FALSE(asleep.sceneObject().activeSelf());
  EXPECT_EQ(SampleJournal(), (Journal{"Proto.Inject"})) << "filled, but it does not wake";
  // The service injected while the object slept is still there when it wakes later.
  asleep.sceneObject().SetActive(true);
  EXPECT_EQ(asleep.greetingAtAwake, "hello");
}

}  // namespace
}  // namespace engine
