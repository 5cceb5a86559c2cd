// The project context and the scene scopes: who binds what, and when a loaded scene is filled.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/asset_reference.h"
#include "engine/assets/assets.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/di/container.h"
#include "engine/di/scopes.h"
#include "engine/reflect/program_types.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/scene_manager.h"
#include "engine/testing/content_folder.h"
#include "engine/testing/sample_types.h"
#include "engine/testing/test_engine.h"

namespace engine {
namespace {

using Journal = std::vector<std::string>;
using testing::SampleClient;
using testing::SampleJournal;
using testing::SampleService;

// The project template: the scope and an installer that binds the greeting "project" sit on the
// root, and a client on the child shows that the context's own objects are filled too.
constexpr const char* kProjectScope = R"({"objects": [{"name": "ProjectContext",
  "components": [{"type": "Engine.ProjectScope"},
                 {"type": "Sample.Installer", "fields": {"greeting": "project"}}],
  "children": [{"name": "Controller", "components": [{"type": "Sample.Client"}]}]}]})";

// A scene with its own scope, whose installer binds the greeting "scene". Spare is an inactive
// child, there to show that filling reaches objects that do not wake.
constexpr const char* kGame = R"({"objects": [
  {"name": "Context", "components": [{"type": "Engine.SceneScope"},
                                     {"type": "Sample.Installer", "fields": {"greeting": "scene"}}]},
  {"name": "Player", "components": [{"type": "Sample.Client"}],
   "children": [{"name": "Spare", "active": false, "components": [{"type": "Sample.Client"}]}]}]})";

// SetUp writes the scene files but does not open the folder; each test opens it itself, so it can
// add files first or go without content.
class ScopesTest : public testing::TestEngine {
 protected:
  void SetUp() override {
    TestEngine::SetUp();
    testing::RegisterSampleContentTypes(ProgramTypes::Registry());
    content.File("scenes/Game.scene.json", kGame);
    content.File("scenes/Plain.scene.json",
                 R"({"objects": [{"name": "Plain", "components": [{"type": "Sample.Client"}]}]})");
  }

  // Throws when no client has the name, as a reference cannot stand for a missing one. Inactive
  // clients are searched too, which Spare needs.
  SampleClient& Client(const std::string& name) {
    for (SampleClient* client : World::FindAll<SampleClient>(true)) {
      if (client->sceneObject().name() == name) return *client;
    }
    throw std::runtime_error("no client " + name);
  }

  testing::ContentFolder content;
};

// The journal records the order of the calls, so a single comparison checks installing, filling
// and waking against each other.
TEST_F(ScopesTest, ASceneIsInstalledAndFilledInactiveObjectsIncludedBeforeAnythingWakes) {
  ASSERT_TRUE(content.Open());
  // Puts a mark in the journal where sceneLoaded is raised: after the scene's objects are awake
  // and enabled, before their first Start.
  SceneManager::sceneLoaded() +=
      Lambda([](Scene&, LoadSceneMode) { SampleJournal().push_back("loaded"); });
  SceneManager::LoadScene("scenes/Game.scene.json");
  Step();
  // Both Inject lines come before the first Awake, and Spare has no line after its own because it
  // is inactive.
  EXPECT_EQ(SampleJournal(),
            (Journal{"Context.Install", "Player.Inject", "Spare.Inject", "Player.Awake",
                     "Player.OnEnable", "loaded", "Player.Start"}));
  SampleClient& player = Client("Player");
  EXPECT_EQ(player.greetingAtAwake, "scene");
  // Two clients filled from one container share the bound service; it is not made anew for each of
  // them.
  EXPECT_EQ(Client("Spare").service, player.service);

  Scene& game = SceneManager::GetActiveScene();
  Container& container = Injection::ContainerOf(game);
  EXPECT_EQ(player.container, &container) << "the scene's own container";
  EXPECT_EQ(container.parent(), &Injection::ProjectContainer());
  EXPECT_NE(World::FindAll<SceneScope>(true).front()->container(), nullptr);
}

TEST_F(ScopesTest, TheProjectContextIsMadeOnceBeforeTheFirstSceneWakesAndOutlivesScenes) {
  // Written before the folder is opened, so the template is part of the content when the first
  // scene asks for the project container.
  content.File("resources/ProjectScope.prefab.json", kProjectScope);
  ASSERT_TRUE(content.Open());
  SceneManager::LoadScene("scenes/Plain.scene.json");
  Step();
  // The context is filled and awake before Plain is even injected, since FillScene makes the
  // project container first. Only Start waits: it runs for both once the scene is up.
  EXPECT_EQ(SampleJournal(),
            (Journal{"ProjectContext.Install", "Controller.Inject", "Controller.Awake",
                     "Controller.OnEnable", "Plain.Inject", "Plain.Awake", "Plain.OnEnable",
                     "Controller.Start", "Plain.Start"}));
  SampleClient& controller = Client("Controller");
  EXPECT_TRUE(controller.sceneObject().scene().isPersistent());
  EXPECT_EQ(Client("Plain").service, controller.service) << "the same single instance";
  EXPECT_EQ(Client("Plain").greetingAtAwake, "project") << "no scene scope: the project's";

  SampleJournal().clear();
  // Replaces Plain. The controller reference stays usable after the step because its object is
  // persistent.
  SceneManager::LoadScene("scenes/Game.scene.json");
  Step();
  EXPECT_EQ(SampleJournal().front(), "Context.Install") << "made once: no second project install";
  EXPECT_EQ(std::count(SampleJournal().begin(), SampleJournal().end(), "ProjectContext.Install"),
            0);
  EXPECT_TRUE(controller.isAlive());
  EXPECT_EQ(Client("Player").greetingAtAwake, "scene") << "the scene's binding hides the project's";
}

// No content is opened here, so there is no template to load: the container is still made, and it
// is the same one on the second call. A scene that was never filled falls back to it as well.
TEST_F(ScopesTest, WithoutContentTheProjectContainerIsEmpty) {
  Container& project = Injection::ProjectContainer();
  EXPECT_EQ(&Injection::ProjectContainer(), &project);
  EXPECT_EQ(project.TryResolve<SampleService>(), nullptr);
  EXPECT_EQ(&Injection::ContainerOf(World::activeScene()), &project);
  EXPECT_FALSE(logs().Contains(LogLevel::Error, "ProjectScope"));
}

}  // namespace
}  // namespace engine
