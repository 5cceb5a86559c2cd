// Load handles as promises, and the factory that copies named templates by address.

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/assets/text_asset.h"
#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/instantiate.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/reflect/program_types.h"
#include "engine/reflect/type_builder.h"
#include "engine/reflect/type_registry.h"
#include "engine/testing/content_folder.h"
#include "framework/async/testing/async_test.h"
#include "framework/services/core/factory_init.h"
#include "toolkit/assets/address_builder.h"
#include "toolkit/assets/addressed_folder_config.h"
#include "toolkit/assets/addressed_template_factory.h"
#include "toolkit/assets/assets_types.h"
#include "toolkit/assets/load_handle_extension.h"

namespace Zarn::AssetLoading {
namespace {

using Core::Asyncs::Promise;
using engine::Assets;
using engine::Ref;
using engine::SceneObject;

struct AnimalArgs {
  std::string sound;
};

// The component the factories hand out. It records what Init received and whether Awake had
// already run by then, so a test can check the order of the two.
class Animal : public engine::Behaviour, public ZCore::Patterns::IFactoryInit<AnimalArgs> {
  ENGINE_COMPONENT(Animal, "Test.Animal");

 public:
  static void Describe(engine::TypeBuilder<Animal>& b) {
    b.name("Test.Animal").field("kind", &Animal::kind);
  }
  void Init(AnimalArgs args) override {
    sound = std::move(args.sound);
    // Copies the flag as it stands now; reading awoken after the test's Step could not tell which
    // of the two calls came first.
    awakeAtInit = awoken;
  }

  std::string kind;
  std::string sound;
  bool awoken = false;
  bool awakeAtInit = false;

 private:
  void Awake() { awoken = true; }
};

// The variant with arguments: its InstantiateAsync takes an AnimalArgs and passes it to Init.
class AnimalFactory : public AddressedTemplateFactory<AnimalArgs, Animal> {
  ENGINE_COMPONENT(AnimalFactory, "Test.AnimalFactory");

 public:
  static void Describe(engine::TypeBuilder<AnimalFactory>& b) {
    // The base chain leads to AddressedTemplateFactoryBase, whose Describe supplies the _root and
    // _assets fields that the zoo content sets.
    b.name("Test.AnimalFactory").base<AddressedTemplateFactory<AnimalArgs, Animal>>();
  }
};

// The variant without arguments, which returns the component without calling Init, although Animal
// implements IFactoryInit.
class AnimalFinder : public AddressedTemplateFactory<Animal> {
  ENGINE_COMPONENT(AnimalFinder, "Test.AnimalFinder");

 public:
  static void Describe(engine::TypeBuilder<AnimalFinder>& b) {
    b.name("Test.AnimalFinder").base<AddressedTemplateFactory<Animal>>();
  }
};

// The result, rethrowing a failure.
template <class T>
T ResultOf(const Promise<T>& promise) {
  return promise.GetAwaiter().GetResult();
}

// Opens a small content folder for each test: a text, three animal templates, a folder marker and
// a zoo that carries both factories.
class AssetLoadingTest : public Core::Asyncs::testing::AsyncTest {
 protected:
  void SetUp() override {
    AsyncTest::SetUp();
    engine::TypeRegistry& registry = engine::ProgramTypes::Registry();
    // The types are registered before the content is opened, since its entries name them.
    RegisterToolkitAssetsTypes(registry);
    registry.Register<Animal>();
    registry.Register<AnimalFactory>();
    registry.Register<AnimalFinder>();
    content.Entry("notes/hello", "notes/hello.txt", "Text", "hello");
    // The local position of 1 on x shows in the placement check: under a pen at 10 the copy must
    // end up at 11.
    content.Entry("animals/cat", "animals/cat.prefab.json", "Template", R"({"objects": [{
        "transform": {"p": [1, 0, 0]},
        "components": [{"type": "Test.Animal", "fields": {"kind": "cat"}}]}]})");
    content.Entry("animals/tabby", "animals/tabby.prefab.json", "Template", R"({"objects": [{
        "components": [{"type": "Test.Animal", "fields": {"kind": "tabby"}}]}]})");
    // Has no Animal, for the case where the copy succeeds but the wanted component is missing.
    content.Entry("animals/rock", "animals/rock.prefab.json", "Template",
                  R"({"objects": [{"name": "Rock"}]})");
    content.Entry("folders/animals", "folders/animals.asset.json", "Config",
                  R"({"type": "Zarn.AssetLoading.AddressedFolderConfig", "fields": {}})");
    // Two entries share the name cat, so the choice of the first can be seen from the kind. The
    // ghost entry points to an address that has no content. The factory's _root refers to the
    // child with id 2, the pen, while the finder sets no _root.
    content.Entry("prefabs/zoo", "prefabs/zoo.prefab.json", "Template", R"({"objects": [{
        "name": "Zoo",
        "components": [
          {"type": "Test.AnimalFactory", "fields": {"_root": {"$id": 2}, "_assets": [
            {"_name": "cat", "_reference": {"$asset": "animals/cat"}},
            {"_name": "cat", "_reference": {"$asset": "animals/tabby"}},
            {"_name": "rock", "_reference": {"$asset": "animals/rock"}},
            {"_name": "ghost", "_reference": {"$asset": "animals/none"}}]}},
          {"type": "Test.AnimalFinder", "fields": {"_assets": [
            {"_name": "tabby", "_reference": {"$asset": "animals/tabby"}}]}}],
        "children": [{"id": 2, "name": "Pen", "transform": {"p": [10, 0, 0]}}]}]})");
    ASSERT_TRUE(content.Open());
  }

  // The zoo, awake in the active scene.
  SceneObject& MakeZoo() {
    auto handle = Assets::LoadAssetAsync<SceneObject>("prefabs/zoo");
    // One step is enough for the load to finish at the latency the fixture starts with.
    Step();
    EXPECT_TRUE(handle.Result()) << handle.error();
    return engine::Instantiate(*handle.Result());
  }

  engine::testing::ContentFolder content;
};

TEST_F(AssetLoadingTest, AFinishedHandleGivesAPromiseCompleteAtOnce) {
  auto handle = Assets::LoadAssetAsync<engine::TextAsset>("notes/hello");
  Step();
  ASSERT_TRUE(handle.IsDone());
  const Promise<Ref<engine::TextAsset>> promise = LoadHandleExtension::ToPromise(handle);
  ASSERT_TRUE(promise.IsCompleted());
  EXPECT_EQ(ResultOf(promise)->text(), "hello");

  // With no latency the load is finished when LoadAssetAsync returns, so the promise is complete
  // without a Step.
  Assets::SetLoadLatencyFrames(0);
  const auto atOnce =
      LoadHandleExtension::ToPromise(Assets::LoadAssetAsync<engine::TextAsset>("notes/hello"));
  EXPECT_TRUE(atOnce.IsCompleted());
}

TEST_F(AssetLoadingTest, AnUnfinishedHandleCompletesItsPromiseInTheFrameItFinishes) {
  // At latency 1 the inner loop does not run and the single Step after it finishes the load. At
  // latency 3 frames 1 and 2 must leave both handle and promise pending, and the third Step
  // completes them.
  for (const int latency : {1, 3}) {
    SCOPED_TRACE(latency);
    Assets::SetLoadLatencyFrames(latency);
    auto handle = Assets::LoadAssetAsync<engine::TextAsset>("notes/hello");
    const auto promise = LoadHandleExtension::ToPromise(handle);
    for (int frame = 1; frame < latency; ++frame) {
      Step();
      EXPECT_FALSE(handle.IsDone());
      EXPECT_FALSE(promise.IsCompleted());
    }
    Step();
    ASSERT_TRUE(handle.IsDone());
    // Guards the order within a frame: a promise that tested the handle before the load advanced
    // would complete one Step late.
    EXPECT_TRUE(promise.IsCompleted()) << "in the frame the handle finished";
    EXPECT_EQ(ResultOf(promise)->text(), "hello");
    // Gives the handle back before the next round loads the same address.
    Assets::Release(handle);
  }
}

TEST_F(AssetLoadingTest, AFailedLoadCompletesWithNothingAndAnInvalidHandleFails) {
  const auto failed =
      LoadHandleExtension::ToPromise(Assets::LoadAssetAsync<engine::TextAsset>("nowhere"));
  Step();
  ASSERT_TRUE(failed.IsCompleted());
  // The failure shows only as an empty result, which is why AwaitInstance tests the object itself.
  EXPECT_FALSE(ResultOf(failed));

  // No Step is needed: the coroutine throws before its first wait, and the promise keeps the
  // exception until the result is read.
  const auto invalid = LoadHandleExtension::ToPromise(engine::LoadHandle<engine::TextAsset>());
  ASSERT_TRUE(invalid.IsCompleted()) << "it would never finish";
  EXPECT_THROW(ResultOf(invalid), std::invalid_argument);
}

TEST_F(AssetLoadingTest, TheFactoryCopiesTheFirstEntryOfTheNameUnderItsRootAndInitsItsComponent) {
  SceneObject& zoo = MakeZoo();
  const AnimalFactory& factory = *zoo.GetComponent<AnimalFactory>();
  EXPECT_EQ(factory.GetAssetNames(), (std::vector<std::string>{"cat", "cat", "rock", "ghost"}));
  const engine::Transform& pen = zoo.transform().GetChild(0);

  // The braces build the AnimalArgs, so sound is "meow" when Init receives it.
  const auto cat = zoo.GetComponent<AnimalFactory>()->InstantiateAsync("cat", {"meow"});
  // The copy is a load like the others and takes a frame, so the promise is still pending here.
  EXPECT_FALSE(cat.IsCompleted());
  Step();
  ASSERT_TRUE(cat.IsCompleted());
  const Ref<Animal> animal = ResultOf(cat);
  ASSERT_TRUE(animal);
  EXPECT_EQ(animal->kind, "cat") << "the first entry of the name";
  EXPECT_EQ(animal->sound, "meow");
  // Init ran on a component that was already awake, so an Init may rely on what Awake set up.
  EXPECT_TRUE(animal->awakeAtInit);
  EXPECT_EQ(animal->transform().parent(), &pen);
  // The pen's 10 plus the template's own 1 on x; a copy that kept its placement in the world would
  // be at 1.
  EXPECT_EQ(animal->transform().position(), engine::Vec3(11, 0, 0))
      << "placed relative to the root";
  // The factory keeps no record of its copies, so the test releases this one through its scene
  // object.
  EXPECT_TRUE(Assets::ReleaseInstance(animal->sceneObject()));

  const auto tabby = zoo.GetComponent<AnimalFinder>()->InstantiateAsync("tabby");
  Step();
  ASSERT_TRUE(ResultOf(tabby));
  EXPECT_EQ(ResultOf(tabby)->kind, "tabby");
  EXPECT_EQ(ResultOf(tabby)->transform().parent(), nullptr) << "no root: a root of the scene";
}

TEST_F(AssetLoadingTest, UnknownNamesGiveNothingAtOnceAndMissingPartsOrObjectsAreTold) {
  SceneObject& zoo = MakeZoo();
  AnimalFactory& factory = *zoo.GetComponent<AnimalFactory>();
  // Drops what building the zoo may have logged, so that the count below covers the lookup alone.
  logs().Clear();
  // Differs from the entry cat only in case. StartInstance returns an invalid handle and Make ends
  // before any wait, so the promise is complete without a Step.
  const auto unknown = factory.InstantiateAsync("Cat", {"meow"});
  ASSERT_TRUE(unknown.IsCompleted()) << "names are compared exactly";
  EXPECT_FALSE(ResultOf(unknown));
  EXPECT_EQ(logs().Records().size(), 0u) << "nothing is logged";

  // GetComponent finds no Animal, and the dynamic_cast of a null pointer is null too, so Init is
  // skipped and the result is empty.
  const auto rock = factory.InstantiateAsync("rock", {"?"});
  Step();
  ASSERT_TRUE(rock.IsCompleted());
  EXPECT_FALSE(ResultOf(rock)) << "a copy without the component gives none, and no Init";

  // Unlike an unknown name, this one is listed, so a load does start; its failure arrives a frame
  // later and as an exception.
  const auto ghost = factory.InstantiateAsync("ghost", {"boo"});
  Step();
  ASSERT_TRUE(ghost.IsCompleted());
  try {
    ResultOf(ghost);
    ADD_FAILURE() << "a load that made no object completed";
  } catch (const std::runtime_error& error) {
    // The first part comes from AwaitInstance with the handle's address; the text after the colon
    // is the handle's own error.
    EXPECT_EQ(std::string(error.what()),
              "AddressedTemplateFactory: the template at 'animals/none' made no object: "
              "No asset at address 'animals/none'");
  }
}

TEST_F(AssetLoadingTest, AddressesAreGroupSlashNameAndTheFolderMarkerIsContent) {
  EXPECT_EQ(AddressBuilder::Build("animals", "cat"), "animals/cat");
  // An empty group still leaves the slash in front.
  EXPECT_EQ(AddressBuilder::Build("", "cat"), "/cat");
  // Loading by the marker's type works only because the fixture registered it.
  auto folder = Assets::LoadAssetAsync<AddressedFolderConfig>("folders/animals");
  Step();
  EXPECT_TRUE(folder.Result()) << folder.error();
}

}  // namespace
}  // namespace Zarn::AssetLoading
