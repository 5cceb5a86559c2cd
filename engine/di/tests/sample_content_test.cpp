// The bundled sample content: every catalog entry loads, and a run starts in its first scene with
// the project context and the scene's scope in place.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/asset_reference.h"
#include "engine/assets/assets.h"
#include "engine/assets/text_asset.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/di/scopes.h"
#include "engine/reflect/program_types.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/scene_manager.h"
#include "engine/testing/sample_types.h"
#include "engine/testing/test_engine.h"

namespace engine {
namespace {

using testing::SampleClient;
using testing::SampleGreeter;
using testing::SampleLevelConfig;
using testing::SampleMinigameConfig;

// Opens the sample content for each test after registering its component types, which the objects
// in that content are made of.
class SampleContentTest : public testing::TestEngine {
 protected:
  void SetUp() override {
    TestEngine::SetUp();
    testing::RegisterSampleContentTypes(ProgramTypes::Registry());
    ASSERT_TRUE(Assets::OpenContent(TUFFIN_SAMPLE_CONTENT));
  }

  // The visitor returns false once a name matches, which ends the walk, so the first match wins.
  // The result is nullptr when no object has that name.
  SceneObject* Find(std::string_view name) {
    SceneObject* found = nullptr;
    World::VisitObjects(true, [&](SceneObject& object) {
      if (object.name() == name) found = &object;
      return found == nullptr;
    });
    return found;
  }
};

// Starts a load for each catalog entry before stepping once, so the whole content must be able to
// load together within that step.
TEST_F(SampleContentTest, EveryCatalogEntryLoads) {
  // An empty or shortened catalog would let the loops below pass without checking much.
  ASSERT_GE(Assets::catalog().size(), 9u);
  std::vector<LoadHandle<Object>> loads;
  std::vector<OperationHandle> scenes;
  for (const auto& [address, entry] : Assets::catalog().entries()) {
    // Scenes go through the scene manager rather than the asset loader. They are loaded additively
    // so that one does not replace another.
    if (entry.type == asset_types::kScene) {
      scenes.push_back(
          SceneManager::LoadSceneAsync(AssetReference(address), LoadSceneMode::Additive));
    } else {
      loads.push_back(Assets::LoadAssetAsync(address));
    }
  }
  Step();
  for (const LoadHandle<Object>& load : loads) {
    EXPECT_EQ(load.Status(), LoadStatus::Succeeded) << load.address() << ": " << load.error();
  }
  for (const OperationHandle& scene : scenes) {
    EXPECT_TRUE(scene.isDone());
    EXPECT_EQ(scene.error(), "");
  }
  EXPECT_FALSE(logs().Contains(LogLevel::Error, ""));
}

// Follows a run from its start into a second scene, checking which objects and containers belong
// to the scene and which stay.
TEST_F(SampleContentTest, ARunStartsInTheFirstSceneWithItsContextsInPlace) {
  OperationHandle start = SceneManager::StartFirstScene();
  Step();
  ASSERT_TRUE(start.isDone()) << start.error();
  Scene& boot = SceneManager::GetActiveScene();
  EXPECT_EQ(boot.name(), "Boot");
  EXPECT_EQ(boot.buildIndex(), 0);

  SceneObject* controllers = Find("Controllers");
  ASSERT_NE(controllers, nullptr);
  // Being in the persistent scene is what lets this object of the project context survive the
  // scene change further down.
  EXPECT_TRUE(controllers->scene().isPersistent());
  SceneObject& greeter = *Find("Greeter");
  const SampleClient& client = *greeter.GetComponent<SampleClient>();
  // The greeting is the project's although the client was filled from the scene's own container,
  // which fits a lookup that went on to the parent.
  EXPECT_EQ(client.greetingAtAwake, "Hello from the project");
  EXPECT_EQ(client.container, &Injection::ContainerOf(boot));
  EXPECT_EQ(Injection::ContainerOf(boot).parent(), &Injection::ProjectContainer());

  const SampleGreeter& greets = *greeter.GetComponent<SampleGreeter>();
  EXPECT_EQ(greets.level->title, "Find A");
  EXPECT_EQ(greets.nextScene.address(), "scenes/menu");
  // References between objects of a scene must lead to the loaded objects themselves: the buddy is
  // the component on Robin, and the object Robin watches is its own first child.
  SceneObject& robin = *Find("Robin");
  EXPECT_EQ(greets.buddy.get(), robin.GetComponent<SampleGreeter>());
  EXPECT_EQ(robin.GetComponent<SampleGreeter>()->speed, 4.0f);
  EXPECT_EQ(robin.GetComponent<SampleGreeter>()->watched.get(),
            &robin.transform().GetChild(0).sceneObject());
  EXPECT_EQ(greeter.GetComponent<AudioSource>()->clip()->length(), 2.35);

  // The reference is read from Greeter for the last time here. This load replaces the first scene,
  // so the references taken from it above must not be used after the step.
  OperationHandle menu = SceneManager::LoadSceneAsync(greets.nextScene);
  Step();
  ASSERT_TRUE(menu.isDone()) << menu.error();
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu");
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
  EXPECT_EQ(Find("Greeter"), nullptr);
  ASSERT_NE(Find("Follower"), nullptr);
  EXPECT_EQ(Find("Follower")->transform().GetChild(0).sceneObject().name(), "Wing");
  EXPECT_NE(Find("Controllers"), nullptr) << "the project context stays";
  EXPECT_FALSE(logs().Contains(LogLevel::Error, ""));
}

// Reads values back from three kinds of asset, a configuration, a sound and a text, all requested
// before a single step.
TEST_F(SampleContentTest, ConfigurationsClipsAndTextsReadAsWritten) {
  auto config = Assets::LoadAssetAsync<SampleMinigameConfig>("configs/letter_find");
  auto tap = Assets::LoadAssetAsync<AudioClip>("sounds/tap");
  auto credits = Assets::LoadAssetAsync<TextAsset>("texts/credits");
  Step();
  ASSERT_TRUE(config.Result()) << config.error();
  EXPECT_EQ(config.Result()->name(), "LetterFind");
  EXPECT_EQ(config.Result()->levelsReferences.size(), 2u);
  EXPECT_EQ(config.Result()->scores.at("tries"), 5);
  EXPECT_DOUBLE_EQ(tap.Result()->length(), 0.1);
  EXPECT_EQ(credits.Result()->text(), "Made with the Tuffin engine.\n");

  // The configuration holds references to its levels, so a level needs its own load and another
  // step. Index 1 is the second of the two, titled "Find B".
  LoadHandle<SampleLevelConfig> level =
      config.Result()->levelsReferences[1].LoadAssetAsync<SampleLevelConfig>();
  Step();
  EXPECT_EQ(level.Result()->title, "Find B");
}

}  // namespace
}  // namespace engine
