// The JSON utility and the engine's program-wide registry: a record is written and read as its
// dynamic type, and object references are never part of it.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/reflect/program_types.h"
#include "engine/reflect/type_registry.h"
#include "engine/serialize/json_utility.h"
#include "engine/testing/test_engine.h"

namespace engine {
namespace {

// The virtual destructor makes the type polymorphic, so the dynamic type of an object held as
// Settings can be found at run time.
class Settings {
 public:
  static constexpr std::string_view kTypeName = "Test.Settings";
  virtual ~Settings() = default;
  static void Describe(TypeBuilder<Settings>& b) { b.field("volume", &Settings::volume); }
  int volume = 5;
};

// Holds references both ways, as a plain field and in a list, because the two are treated
// differently: the field is left out of the text, while the list keeps one null per element.
class GameSettings : public Settings {
 public:
  static constexpr std::string_view kTypeName = "Test.GameSettings";
  static void Describe(TypeBuilder<GameSettings>& b) {
    b.base<Settings>()
        .field("language", &GameSettings::language)
        .field("owner", &GameSettings::owner)
        .field("seen", &GameSettings::seen);
  }
  std::string language = "en";
  Ref<SceneObject> owner;
  std::vector<Ref<SceneObject>> seen;
};

using JsonProgramTypesTest = testing::TestEngine;

TEST_F(JsonProgramTypesTest, ARecordHeldByItsBaseIsWrittenAndReadAsWhatItIs) {
  std::unique_ptr<Settings> settings = std::make_unique<GameSettings>();
  // This check must come before the registration below. Until the registry knows GameSettings, the
  // record is written as the static type Settings, with its volume alone.
  EXPECT_EQ(JsonUtility::ToJson(*settings), R"({"volume":5})") << "unknown to the registry";

  ProgramTypes::Registry().Register<GameSettings>();
  EXPECT_EQ(JsonUtility::ToJson(*settings), R"({"volume":5,"language":"en","seen":[]})");
  // The static type is still Settings here, so "language" is applied only because the dynamic type
  // is looked up on reading too.
  JsonUtility::FromJsonOverwrite(R"({"volume":2,"language":"fr"})", *settings);
  EXPECT_EQ(settings->volume, 2);
  EXPECT_EQ(static_cast<GameSettings&>(*settings).language, "fr");
}

TEST_F(JsonProgramTypesTest, ObjectReferencesAreNoPartOfARecord) {
  SceneObject& object = SceneObject::Create("Owner");
  GameSettings settings;
  settings.owner = &object;
  settings.seen = {&object};
  EXPECT_EQ(JsonUtility::ToJson(settings), R"({"volume":5,"language":"en","seen":[null]})");
  // The 3 would be a wrong type for a reference, but the field is skipped before its key is looked
  // up. The two nulls only give the list its length: it is reset to two elements, and the one that
  // pointed at the object is now empty.
  JsonUtility::FromJsonOverwrite(R"({"owner":3,"seen":[null,null]})", settings);
  EXPECT_EQ(settings.owner.get(), &object) << "a ref field is never read";
  EXPECT_EQ(settings.seen.size(), 2u) << "a list of refs takes its length and stays empty";
  EXPECT_FALSE(settings.seen[0]);
}

}  // namespace
}  // namespace engine
