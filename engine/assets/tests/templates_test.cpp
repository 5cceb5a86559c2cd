// Object templates as content: what a template file makes, template instances with overrides,
// copies by address, and what the reader refuses.

#include <string>
#include <vector>

#include "assets_fixture.h"
#include "engine/assets/content_document.h"
#include "engine/assets/content_error.h"
#include "engine/assets/content_limits.h"
#include "engine/assets/content_reader.h"
#include "engine/assets/resources.h"
#include "engine/assets/text_asset.h"
#include "engine/core/destroy.h"
#include "engine/core/instantiate.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace engine::assets_test {
namespace {

using testing::SampleJournal;
using Journal = std::vector<std::string>;

// The root has no name, so tests can see it take one from its file. Its references cover each
// form: an id with a component names that component on the object, a bare id names the object or,
// in marks, its transform, and an asset address gives a loaded asset for level but stays an
// address for nextScene. Wing is inactive with a disabled component, so it must stay silent when a
// copy wakes.
constexpr const char* kBird = R"({"objects": [{
  "id": 1, "tag": "Player", "layer": 3,
  "transform": {"p": [1, 2, 0], "r": [0, 0, 90], "s": [2, 2, 1]},
  "components": [{"type": "Sample.Greeter",
                  "fields": {"speed": 2.5, "offset": [0, 1, 0], "buddy": {"$id": 2, "component": "Sample.Greeter"},
                             "watched": {"$id": 2}, "marks": [{"$id": 1}, {"$id": 2}],
                             "level": {"$asset": "levels/one"},
                             "nextScene": {"$asset": "scenes/next"}}}],
  "children": [{"id": 2, "name": "Wing", "active": false,
                "components": [{"type": "Sample.Greeter", "enabled": false}]}]}]})";

// Tests share one bird template and the level it refers to. Each test adds its further entries
// first and then opens the content itself, after which LoadTemplate or the Assets calls can find
// them by address.
class TemplatesTest : public AssetsTest {
 protected:
  // The content is left unopened here, so that a test such as the flock one can still add entries
  // of its own.
  void SetUp() override {
    AssetsTest::SetUp();
    AddLevel("levels/one", 1);
    content.Entry("prefabs/bird", "prefabs/bird.prefab.json", "Template", kBird);
  }

  // One step is enough to finish the load, dependencies included. The status is checked with
  // EXPECT because the ASSERT macros return without a value and so cannot stand in a function that
  // returns a reference. The handle is not released here, so the template stays held while the
  // test uses it.
  SceneObject& LoadTemplate(const std::string& address) {
    auto handle = Assets::LoadAssetAsync<SceneObject>(address);
    Step();
    EXPECT_EQ(handle.Status(), LoadStatus::Succeeded) << handle.error();
    return *handle.Result();
  }
};

TEST_F(TemplatesTest, ATemplateFileMakesItsTreeAsleepWithEverythingItSays) {
  ASSERT_TRUE(content.Open());
  SceneObject& bird = LoadTemplate("prefabs/bird");
  EXPECT_EQ(bird.name(), "bird") << "a template's root is named after its file";
  EXPECT_EQ(bird.tag(), "Player");
  EXPECT_EQ(bird.layer(), 3);
  EXPECT_EQ(bird.transform().localPosition(), Vec3(1, 2, 0));
  // The rotation is compared within a small distance, while position and scale must match exactly.
  EXPECT_LT(Vec3::Distance(bird.transform().localEulerAngles(), Vec3(0, 0, 90)), 1e-3f);
  EXPECT_EQ(bird.transform().localScale(), Vec3(2, 2, 1));
  EXPECT_FALSE(bird.activeInHierarchy()) << "templates never wake";
  // An empty journal shows that loading ran none of the component callbacks, not even Awake.
  EXPECT_TRUE(SampleJournal().empty());

  const SampleGreeter& greeter = *bird.GetComponent<SampleGreeter>();
  SceneObject& wing = bird.transform().GetChild(0).sceneObject();
  EXPECT_EQ(wing.name(), "Wing");
  EXPECT_FALSE(wing.activeSelf());
  EXPECT_FALSE(wing.GetComponent<SampleGreeter>()->enabled());
  EXPECT_EQ(greeter.speed, 2.5f);
  EXPECT_EQ(greeter.offset, Vec3(0, 1, 0));
  // The buddy reference names a component, so it leads to Wing's greeter; watched names only the
  // id and leads to Wing itself.
  EXPECT_EQ(greeter.buddy.get(), wing.GetComponent<SampleGreeter>());
  EXPECT_EQ(greeter.watched.get(), &wing);
  ASSERT_EQ(greeter.marks.size(), 2u);
  EXPECT_EQ(greeter.marks[0].get(), &bird.transform()) << "an object stands for its transform";
  EXPECT_EQ(greeter.level->number, 1);
  EXPECT_EQ(greeter.nextScene.address(), "scenes/next") << "kept as an address, not loaded";
}

TEST_F(TemplatesTest, CopiesWakeAndPointAtTheirOwnParts) {
  ASSERT_TRUE(content.Open());
  SceneObject& bird = LoadTemplate("prefabs/bird");
  SceneObject& copy = Instantiate(bird);
  EXPECT_EQ(&copy.scene(), &World::activeScene());
  // The list is compared whole, so it also shows that neither the template nor the copy's Wing,
  // which is inactive, ran a callback.
  EXPECT_EQ(SampleJournal(), (Journal{"bird.Awake", "bird.OnEnable"}));
  SceneObject& wing = copy.transform().GetChild(0).sceneObject();
  const SampleGreeter& greeter = *copy.GetComponent<SampleGreeter>();
  // Wing is taken from the copy here, so a reference still pointing into the template would fail
  // the comparison.
  EXPECT_EQ(greeter.buddy.get(), wing.GetComponent<SampleGreeter>());
  EXPECT_EQ(greeter.marks[0].get(), &copy.transform());
  EXPECT_EQ(greeter.level, bird.GetComponent<SampleGreeter>()->level) << "assets are shared";
}

TEST_F(TemplatesTest, InstancesCopyTheirTemplateWithOverridesAndHoldItLoaded) {
  // An override without a path applies to the instance's root, and one with a path to the object
  // below it with that name. The ids 7 and 8 belong to this file, apart from the bird's own 1 and
  // 2. Leader's override refers to id 8 before that object appears, so references have to be
  // resolved after the whole file's objects are known.
  content.Entry("prefabs/flock", "prefabs/flock.prefab.json", "Template", R"({"objects": [{
      "name": "Flock", "children": [
        {"prefab": "prefabs/bird", "id": 7, "name": "Leader", "transform": {"p": [5, 0, 0]},
         "overrides": [{"component": "Sample.Greeter", "field": "speed", "value": 9},
                       {"path": "Wing", "component": "Sample.Greeter", "field": "watched",
                        "value": {"$id": 8}}]},
        {"id": 8, "name": "Follower", "prefab": "prefabs/bird", "active": false}]}]})");
  ASSERT_TRUE(content.Open());
  SceneObject& flock = LoadTemplate("prefabs/flock");
  // The flock takes one hold on the bird, although it contains two instances of it.
  EXPECT_EQ(Assets::LoadCount("prefabs/bird"), 1) << "held by the flock";
  ASSERT_EQ(flock.transform().childCount(), 2u);
  SceneObject& leader = flock.transform().GetChild(0).sceneObject();
  SceneObject& follower = flock.transform().GetChild(1).sceneObject();
  EXPECT_EQ(leader.name(), "Leader");
  // Leader gives only a position, which replaces the bird's (1, 2, 0) outright instead of adding
  // to it.
  EXPECT_EQ(leader.transform().localPosition(), Vec3(5, 0, 0));
  EXPECT_EQ(leader.transform().localScale(), Vec3(2, 2, 1)) << "what is not overridden stays";
  EXPECT_EQ(leader.GetComponent<SampleGreeter>()->speed, 9.0f);
  EXPECT_EQ(follower.name(), "Follower");
  EXPECT_FALSE(follower.activeSelf());
  // Still the bird's own 2.5, so Leader's override to 9 changed its instance and not the shared
  // template.
  EXPECT_EQ(follower.GetComponent<SampleGreeter>()->speed, 2.5f);
  SceneObject& leaderWing = leader.transform().GetChild(0).sceneObject();
  EXPECT_EQ(leaderWing.GetComponent<SampleGreeter>()->watched.get(), &follower);
  EXPECT_EQ(leader.GetComponent<SampleGreeter>()->buddy.get(),
            leaderWing.GetComponent<SampleGreeter>())
      << "an instance's own refs point into the instance";
}

TEST_F(TemplatesTest, InstantiateByAddressMakesACopyThatHoldsItsTemplateUntilReleased) {
  ASSERT_TRUE(content.Open());
  SceneObject& parent = SceneObject::Create("Parent");
  parent.transform().SetLocalPosition({10, 0, 0});
  LoadHandle<SceneObject> made = Assets::InstantiateAsync("prefabs/bird", &parent.transform());
  // The copy is never ready in the call itself; a step has to pass first.
  EXPECT_FALSE(made.IsDone());
  Step();
  ASSERT_EQ(made.Status(), LoadStatus::Succeeded) << made.error();
  SceneObject& copy = *made.Result();
  EXPECT_EQ(copy.transform().parent(), &parent.transform());
  // The parent stands at (10, 0, 0) and the template's local position is (1, 2, 0), which gives
  // (11, 2, 0) in the world.
  EXPECT_EQ(copy.transform().position(), Vec3(11, 2, 0)) << "the template's local pose";
  EXPECT_EQ(SampleJournal().front(), "bird.Awake");
  EXPECT_EQ(Assets::LoadCount("prefabs/bird"), 1);

  EXPECT_TRUE(Assets::ReleaseInstance(copy));
  EXPECT_FALSE(Assets::ReleaseInstance(parent)) << "not a copy made by address";
  // The hold goes back during ReleaseInstance itself, before any step.
  EXPECT_EQ(Assets::LoadCount("prefabs/bird"), 0);
  Step();
  EXPECT_FALSE(made.Result());

  // A copy destroyed some other way gives its template back at the next unload.
  auto again = Assets::InstantiateAsync("prefabs/bird");
  Step();
  DestroyNow(again.Result());
  // DestroyNow does not give the hold back, so the count stays at 1 until the unload pass finds
  // the copy gone.
  EXPECT_EQ(Assets::LoadCount("prefabs/bird"), 1);
  Assets::UnloadUnused();
  Step();
  EXPECT_EQ(Assets::LoadCount("prefabs/bird"), 0);
  // The first pass returned the dead copy's hold and brought the count to 0. The template is
  // expected to be gone after this second pass, which starts with nothing holding it.
  Assets::UnloadUnused();
  Step();
  EXPECT_FALSE(Assets::IsLoaded("prefabs/bird"));
  // The template's own object tree has left the storage as well, not just its entry among the
  // loaded assets.
  EXPECT_EQ(World::templateStorage().childCount(), 0u);

  auto missing = Assets::InstantiateAsync("prefabs/none");
  Step();
  // A missing address shows up as a failed handle with a message, not as an exception from the
  // call.
  EXPECT_EQ(missing.Status(), LoadStatus::Failed);
  EXPECT_EQ(missing.error(), "No asset at address 'prefabs/none'");
}

// Many copies, given back every way and in no particular order: by the copy, by its handle, and
// destroyed otherwise (given back at the next unload). Each gives back exactly its own hold.
TEST_F(TemplatesTest, CopiesGiveTheirTemplateBackInAnyOrder) {
  ASSERT_TRUE(content.Open());
  std::vector<LoadHandle<SceneObject>> made;
  for (int i = 0; i < 8; ++i) made.push_back(Assets::InstantiateAsync("prefabs/bird"));
  Step();
  for (const auto& handle : made) ASSERT_EQ(handle.Status(), LoadStatus::Succeeded);
  EXPECT_EQ(Assets::LoadCount("prefabs/bird"), 8) << "one hold per copy";
  // Kept as a reference to compare against later: copy 5 must remain the same object while the
  // others go.
  SceneObject& kept = *made[5].Result();

  EXPECT_TRUE(Assets::ReleaseInstance(*made[2].Result()));
  Assets::Release(made[0]);  // by the handle: the copy goes too
  DestroyNow(made[7].Result());
  DestroyNow(made[3].Result());
  // Releasing by handle returns the hold at once even though the object is already dead. Copy 7,
  // destroyed without a release, has to wait for the unload. So 8 holds less those of copies 2, 0,
  // 3 and 6 leave 4.
  Assets::Release(made[3]);  // the copy was destroyed already
  EXPECT_TRUE(Assets::ReleaseInstance(*made[6].Result()));
  // This has to come before the step, while the handle still leads to the released object;
  // afterwards its result is empty.
  EXPECT_FALSE(Assets::ReleaseInstance(*made[6].Result())) << "given back once only";
  Step();
  for (int i : {0, 2, 3, 6, 7}) EXPECT_FALSE(made[static_cast<std::size_t>(i)].Result()) << i;
  EXPECT_EQ(made[5].Result().get(), &kept);
  EXPECT_EQ(Assets::LoadCount("prefabs/bird"), 4) << "copies 1, 4, 5 and the destroyed 7";

  Assets::UnloadUnused();  // 7's hold goes back
  Step();
  // Copies 1, 4 and 5 are left, each with its hold. The pass must not touch those, nor return a
  // hold for copy 3 a second time.
  EXPECT_EQ(Assets::LoadCount("prefabs/bird"), 3);
  EXPECT_TRUE(Assets::ReleaseInstance(*made[1].Result()));
  Assets::Release(made[4]);
  EXPECT_EQ(Assets::LoadCount("prefabs/bird"), 1) << "copy 5 holds it still";
  EXPECT_TRUE(Assets::ReleaseInstance(kept));
  EXPECT_EQ(Assets::LoadCount("prefabs/bird"), 0);
}

TEST_F(TemplatesTest, ResourcesAreLoadedAtOnceAndKept) {
  // These are written as plain files without a catalog entry. The name used to load them is the
  // path below the resources folder without its extensions, so Setup/Bird.prefab.json becomes
  // Setup/Bird.
  content.File("resources/Setup/Bird.prefab.json", kBird);
  content.File("resources/Notes.txt", "remember");
  ASSERT_TRUE(content.Open());
  // No step is needed between this call and the use of its result, unlike the loads by address.
  const Ref<SceneObject> bird = Resources::Load<SceneObject>("Setup/Bird");
  ASSERT_TRUE(bird);
  EXPECT_EQ(bird->name(), "Bird");
  EXPECT_TRUE(Assets::IsLoaded("levels/one")) << "its dependencies come with it";
  EXPECT_EQ(Resources::Load<SceneObject>("Setup/Bird"), bird) << "loaded once";
  EXPECT_EQ(Resources::Load<TextAsset>("Notes")->text(), "remember");
  // Asking for the wrong type gives an empty reference, although the resource exists and has just
  // been loaded as text.
  EXPECT_FALSE(Resources::Load<SceneObject>("Notes")) << "not a template";

  EXPECT_FALSE(Resources::Load("Nothing"));
  EXPECT_TRUE(HasError("Resources: there is no resource 'Nothing'"));
  EXPECT_FALSE(Resources::Load("../catalog"));
  EXPECT_TRUE(HasError("leaves the resources folder"));
}

// What the reader refuses, each with the place it names; nothing it made stays behind.
TEST_F(TemplatesTest, TheReaderRefusesWhatItDoesNotKnowAndNamesThePlace) {
  ASSERT_TRUE(content.Open());
  // A real bird is needed because the instance cases copy it and look up its objects and fields.
  SceneObject& bird = LoadTemplate("prefabs/bird");
  // The error is a fragment looked for anywhere in the message, so most cases leave out the file
  // name and the start of the path.
  struct Case {
    const char* text;
    const char* error;
  };
  // Each text holds one mistake, so the message can only be about that. Where an error names an
  // object 't', that is the unnamed root, called after t.prefab.json.
  const std::vector<Case> cases{
      {R"({"objects": [{"nmae": "X"}]})", "t.prefab.json: objects[0]: unknown key 'nmae'"},
      {R"({"objects": [{"components": [{"type": "Sample.Greeter", "fields": {"sped": 1}}]}]})",
       "objects[0].components[0].fields: unknown field 'sped' of Sample.Greeter"},
      {R"({"objects": [{"components": [{"type": "Sample.Gretter"}]}]})",
       "objects[0].components[0].type: unknown type 'Sample.Gretter'"},
      {R"({"objects": [{"components": [{"type": "Sample.LevelConfig"}]}]})",
       "'Sample.LevelConfig' is not a component content can add"},
      {R"({"objects": [{"components": [{"type": "Sample.Greeter", "fields": {"speed": "fast"}}]}]})",
       "fields.speed: expected a number, found string"},
      {R"({"objects": [{"components": [{"type": "Sample.Greeter", "fields": {"offset": [1, 2]}}]}]})",
       "fields.offset: expected 3 numbers, found 2 values"},
      {R"({"objects": [{"layer": 32}]})", "objects[0].layer: expected an integer from 0 to 31"},
      {R"({"objects": [{"id": 1, "children": [{"id": 1}]}]})",
       "objects[0].children[0].id: id 1 is used twice"},
      {R"({"objects": [{"components": [{"type": "Sample.Greeter", "fields": {"buddy": {"$id": 4}}}]}]})",
       "fields.buddy: no object of this file has id 4"},
      {R"({"objects": [{"id": 1, "components": [{"type": "Sample.Greeter", "fields": {"level": {"$id": 1}}}]}]})",
       "fields.level: object 1 ('t') is no engine::testing::SampleLevelConfig"},
      {R"({"objects": [{"prefab": "prefabs/bird", "overrides": [{"path": "Tail", "component": "Sample.Greeter", "field": "speed", "value": 1}]}]})",
       "overrides[0].path: template 'prefabs/bird' has no object 'Tail'"},
      {R"({"objects": [{"prefab": "prefabs/bird", "overrides": [{"component": "Sample.Greeter", "field": "speed", "value": 1}, {"component": "Sample.Greeter", "field": "speed", "value": 2}]}]})",
       "overrides[1]: 'Sample.Greeter.speed' is overridden twice"},
      {R"({"objects": [{"prefab": "prefabs/bird", "overrides": [{"component": "Sample.Greeter", "field": "buddy", "value": {"$id": 9}}]}]})",
       "overrides[0].value: no object of this file has id 9"},
      {R"({"objects": [{"prefab": "prefabs/bird", "tag": "x"}]})",
       "unknown key 'tag' of a template instance"},
      {R"({"objects": [{"prefab": "levels/one"}]})",
       "the asset at 'levels/one' is a Sample.LevelConfig, not a template"},
      {R"({"objects": [{}, {}]})", "a template holds exactly one root object, not 2"},
      {R"({"objects": [{"children": [{"transform": {"q": [0, 0, 0]}}]}]})",
       "objects[0].children[0].transform: unknown key 'q'"},
  };
  const TypeRegistry& registry = ProgramTypes::Registry();
  // Stands in for the asset system with just two addresses: the bird, and a level that exists but
  // is no template, which the wrong-type case needs. The objects it returns are owned elsewhere
  // and stay alive through the loaded bird.
  const AssetResolver resolve = [&](std::string_view address) -> Object* {
    if (address == "prefabs/bird") return &bird;
    if (address == "levels/one") return bird.GetComponent<SampleGreeter>()->level.get();
    return nullptr;
  };
  // Taken after the bird was loaded, since the bird itself lives in this storage and must not
  // count as something left behind.
  const std::size_t storedBefore = World::templateStorage().childCount();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Both passes run inside the try because a mistake may be refused either while dependencies
    // are gathered or while the tree is built. Reaching the end without a ContentError is itself a
    // failure.
    try {
      const ContentDocument document = ContentDocument::Parse(c.text, "t.prefab.json");
      ContentReader::ObjectTreeDependencies(document, registry, true);
      ContentReader::ReadObjectTree(document, registry, resolve, World::templateStorage(), true);
      ADD_FAILURE() << "read without an error";
    } catch (const ContentError& error) {
      EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos) << error.what();
    }
    // Checked after every case rather than once at the end, so a half-built tree is blamed on the
    // text that left it.
    EXPECT_EQ(World::templateStorage().childCount(), storedBefore);
  }
}

TEST_F(TemplatesTest, OversizedAndOverlyDeepTextIsRefused) {
  // The brackets are balanced, so the depth of 200 is the only thing to object to.
  const std::string deep = std::string(200, '[') + std::string(200, ']');
  EXPECT_THROW(ContentDocument::Parse(deep, "deep.json"), ContentError);
  // EXPECT_THROW checks the type alone, so the text is parsed again to read the message.
  try {
    ContentDocument::Parse(deep, "deep.json");
  } catch (const ContentError& error) {
    EXPECT_STREQ(error.what(), "deep.json: nested deeper than 128 levels");
  }
  // Exactly 128 levels are still accepted, which puts the limit between 128 and 129.
  EXPECT_NO_THROW(
      ContentDocument::Parse(std::string(128, '[') + std::string(128, ']'), "128.json"));
  // Brackets inside strings, escaped quotes among them, are no nesting.
  const std::string bracketed = R"({"name": "a\"b)" + std::string(200, '[') + R"("})";
  // The text reads {"name": "a\"b followed by 200 brackets and "}. A depth count that took the
  // escaped quote for the end of the string would see those brackets as nesting and refuse the
  // text.
  EXPECT_NO_THROW(ContentDocument::Parse(bracketed, "b.json"));
  const std::string huge(content_limits::kMaxFileBytes + 1, ' ');
  EXPECT_THROW(ContentDocument::Parse(huge, "huge.json"), ContentError);

  // One object more than a file may hold is refused while the file is checked, before anything
  // is made. (A long array of objects also reads in time linear in its length.)
  std::string crowded = R"({"objects": [{})";
  // One object is there already, so the loop makes one more than the limit. Counted from 0, the
  // object too many is objects[100000], the index the message names.
  for (std::size_t i = 0; i < content_limits::kMaxObjectsPerFile; ++i) crowded += ",{}";
  crowded += "]}";
  try {
    // Only the dependency pass runs here, so the refusal cannot come from building objects. The
    // false goes with a scene file, which may hold many roots where a template may hold just one.
    ContentReader::ObjectTreeDependencies(ContentDocument::Parse(crowded, "crowded.scene.json"),
                                          ProgramTypes::Registry(), false);
    ADD_FAILURE() << "read without an error";
  } catch (const ContentError& error) {
    EXPECT_STREQ(error.what(),
                 "crowded.scene.json: objects[100000]: more than 100000 objects in "
                 "one file");
  }
}

}  // namespace
}  // namespace engine::assets_test
