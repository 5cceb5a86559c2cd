/*
 * Pins down the text JsonUtility writes and what it does with text it reads, using small record
 * types that describe their own fields. Record, with a field for each of many kinds, serves most
 * tests: they change it, read into it and compare its JSON before and after, which checks all its
 * serialized fields at once. The later types each isolate one feature, namely float digits, hooks,
 * base classes and layer masks. Tests on refused values also capture the log to count warnings.
 */
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/layer_mask.h"
#include "engine/log/log_capture.h"
#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/serialize/json_utility.h"

namespace engine {
namespace {

// Enums travel as their number, so Default is written as 1, and the name "Reward" in JSON text is
// refused.
enum class Kind : std::int32_t { None = 0, Default = 1, Reward = 4 };

// The defaults are visible in results: a list element read from {"age":1} is named "Tom".
struct Pet {
  std::string name = "Tom";
  int age = 2;
  static void Describe(TypeBuilder<Pet>& b) { b.field("name", &Pet::name).field("age", &Pet::age); }
};

// The defaults here and the order in Describe are spelled out again in kDefaultRecordJson, so a
// change to either has to be made in both places.
struct Record {
  std::string userId = "u1";
  bool sound = true;
  int coins = 10;
  float volume = 0.1f;
  Kind kind = Kind::Default;
  Pet pet;
  std::vector<Pet> pets{Pet{"Rex", 5}};
  std::vector<std::int32_t> scores{1, 2, 3};
  // Far beyond the int32 range, so a narrowing to 32 bits anywhere on the way would show.
  std::int64_t ticks = 638000000000000000;
  double ratio = 0.25;
  Vec2 offset{1.5f, -2.0f};
  Color32 tint{1, 2, 3, 255};
  std::array<float, 2> pair{0.5f, 1.0f};
  // Described with the Editor flag alone, so it is known to reflection but absent from the
  // expected text.
  std::string cache = "not written";

  static void Describe(TypeBuilder<Record>& b) {
    b.name("Test.Record")
        .field("userId", &Record::userId)
        .field("sound", &Record::sound)
        .field("coins", &Record::coins)
        .field("volume", &Record::volume)
        .field("kind", &Record::kind)
        .field("pet", &Record::pet)
        .field("pets", &Record::pets)
        .field("scores", &Record::scores)
        .field("ticks", &Record::ticks)
        .field("ratio", &Record::ratio)
        .field("offset", &Record::offset)
        .field("tint", &Record::tint)
        .field("pair", &Record::pair)
        .field("cache", &Record::cache, FieldFlags::Editor);
  }
};

// The whole floats -2.0 and 1.0 keep their decimal point, while integers such as the tint's bytes
// have none.
constexpr const char* kDefaultRecordJson =
    R"({"userId":"u1","sound":true,"coins":10,"volume":0.1,"kind":1,"pet":{"name":"Tom","age":2},)"
    R"("pets":[{"name":"Rex","age":5}],"scores":[1,2,3],"ticks":638000000000000000,"ratio":0.25,)"
    R"("offset":{"x":1.5,"y":-2.0},"tint":{"r":1,"g":2,"b":3,"a":255},"pair":[0.5,1.0]})";

TEST(JsonUtility, WritesSerialisedFieldsCompactlyInDeclarationOrder) {
  EXPECT_EQ(JsonUtility::ToJson(Record{}), kDefaultRecordJson);
}

TEST(JsonUtility, RoundTripsEveryFieldKind) {
  Record original;
  // Mixes non-ASCII letters, quotes and a line break, so both UTF-8 output and escaping have to
  // survive the trip.
  original.userId = "Привет \"quoted\"\n";
  original.sound = false;
  original.coins = -7;
  original.volume = 3.14159f;
  original.kind = Kind::Reward;
  original.pet = Pet{"Kitty", 9};
  original.pets = {Pet{"A", 1}, Pet{"B", 2}};
  // The default holds three scores, so an empty list in the copy shows that [] clears the vector
  // instead of leaving it alone.
  original.scores = {};
  original.ticks = -5;
  original.ratio = 1.0 / 3.0;
  original.offset = Vec2{0.3f, 1e-8f};
  original.tint = Color32{0, 128, 255, 7};
  original.pair = {-0.0f, 123456.789f};

  const Record copy = JsonUtility::FromJson<Record>(JsonUtility::ToJson(original));
  // Comparing the texts covers every written field and is stricter than == for the -0.0f in pair,
  // which equals 0.0f as a number but is written as -0.0.
  EXPECT_EQ(JsonUtility::ToJson(copy), JsonUtility::ToJson(original));
  EXPECT_EQ(copy.userId, original.userId);
  EXPECT_EQ(copy.volume, original.volume);
  EXPECT_EQ(copy.kind, Kind::Reward);
  EXPECT_EQ(copy.pets.size(), 2u);
  EXPECT_EQ(copy.pets[1].name, "B");
  EXPECT_TRUE(copy.scores.empty());
  EXPECT_EQ(copy.ratio, original.ratio);
  EXPECT_EQ(copy.offset.y, 1e-8f);
  EXPECT_EQ(copy.tint.g, 128);
  EXPECT_EQ(copy.pair[1], 123456.789f);
  EXPECT_EQ(copy.cache, "not written") << "a field that is not serialised keeps its default";
}

struct Number {
  float value = 0.0f;
  static void Describe(TypeBuilder<Number>& b) { b.field("value", &Number::value); }
};

TEST(JsonUtility, WritesFloatsInTheirShortestRoundTripForm) {
  struct Case {
    float value;
    const char* json;
  };
  // The cases cover a fraction with no exact binary form, whole numbers that need ".0" added, a
  // negative, and a value small enough for an exponent. 16777216 is 2^24, the end of the run of
  // whole numbers that a float holds without gaps.
  for (const Case& c :
       {Case{0.1f, R"({"value":0.1})"}, Case{1.0f, R"({"value":1.0})"},
        Case{-2.5f, R"({"value":-2.5})"}, Case{1e-8f, R"({"value":1e-08})"},
        Case{16777216.0f, R"({"value":16777216.0})"}, Case{0.3f, R"({"value":0.3})"}}) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(JsonUtility::ToJson(Number{c.value}), c.json);
    // Exact equality is intended: the shortest text still has to identify the very same float.
    EXPECT_EQ(JsonUtility::FromJson<Number>(c.json).value, c.value);
  }
}

TEST(JsonUtility, OverwriteChangesOnlyTheNamedFieldsInAnyKeyOrder) {
  Record record;
  // 99 differs from the default of 10, so the test can tell a field left alone from one reset to
  // its default.
  record.coins = 99;
  JsonUtility::FromJsonOverwrite(
      R"({"pet":{"age":30},"unknown":{"deep":[1,2]},"sound":false,"pets":[{"age":1}],"userId":"z"})",
      record);

  Record expected;
  expected.coins = 99;
  expected.userId = "z";
  expected.sound = false;
  expected.pet.age = 30;            // nested records are overwritten field by field
  expected.pets = {Pet{"Tom", 1}};  // arrays replace the vector; new elements start default
  EXPECT_EQ(JsonUtility::ToJson(record), JsonUtility::ToJson(expected));
}

TEST(JsonUtility, TextThatIsNotAJsonObjectFailsAndChangesNothing) {
  // The first text holds a good "coins" member before it breaks off, and the second has one brace
  // too many after a complete object. Neither may leave 5 in the record, which holds because
  // parsing ends before any field is written. The others are not JSON at all, or are valid JSON
  // whose top level is not an object.
  for (const char* text : {R"({"coins": 5, "userId": "secret-user-text")", "{\"coins\":5}}",
                           "not json", "[1,2]", "5", "null", "\"text\""}) {
    SCOPED_TRACE(text);
    Record record;
    record.coins = 42;
    const std::string before = JsonUtility::ToJson(record);
    try {
      JsonUtility::FromJsonOverwrite(text, record);
      // Without this line a call that throws nothing would pass unnoticed.
      ADD_FAILURE() << "expected JsonError";
    } catch (const JsonError& error) {
      EXPECT_EQ(std::string(error.what()).find("secret"), std::string::npos)
          << "the error never quotes the text";
    }
    EXPECT_EQ(JsonUtility::ToJson(record), before);
  }
}

// Blank text is accepted as nothing to apply, unlike the text "null", which throws.
TEST(JsonUtility, EmptyOrBlankTextChangesNothing) {
  for (const char* text : {"", "   ", "\r\n\t "}) {
    Record record;
    record.coins = 42;
    JsonUtility::FromJsonOverwrite(text, record);
    EXPECT_EQ(record.coins, 42);
  }
}

TEST(JsonUtility, ValueOfTheWrongTypeKeepsTheFieldAndLogsOneWarning) {
  struct Case {
    const char* json;
    const char* field;
  };
  // Each case breaks one field in its own way: another JSON type, a fraction for an integer, a
  // number out of range (4294967296 is 2^32, 1e300 exceeds any float, 256 any byte), or an array
  // of one for a fixed array of two.
  for (const Case& c : {
           Case{R"({"sound":"yes"})", "sound"},
           Case{R"({"coins":1.5})", "coins"},
           Case{R"({"coins":"3"})", "coins"},
           Case{R"({"coins":4294967296})", "coins"},
           Case{R"({"volume":1e300})", "volume"},
           Case{R"({"userId":5})", "userId"},
           Case{R"({"sound":null})", "sound"},
           Case{R"({"kind":"Reward"})", "kind"},
           Case{R"({"pet":3})", "pet"},
           Case{R"({"pets":{}})", "pets"},
           Case{R"({"pair":[1]})", "pair"},
           Case{R"({"offset":[1,2]})", "offset"},
           Case{R"({"tint":{"r":256}})", "tint"},
       }) {
    SCOPED_TRACE(c.json);
    LogCapture log;
    Record record;
    const std::string before = JsonUtility::ToJson(record);
    // Inserting at index 1 puts a valid member right after the opening brace, so {"sound":"yes"}
    // becomes {"ratio":2.0,"sound":"yes"}.
    const std::string json = std::string(c.json).insert(1, R"("ratio":2.0,)");
    JsonUtility::FromJsonOverwrite(json, record);
    EXPECT_EQ(record.ratio, 2.0) << "other fields still apply";
    // Back to its default, so that the comparison below sees only what the refused value might
    // have changed.
    record.ratio = 0.25;
    EXPECT_EQ(JsonUtility::ToJson(record), before);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, c.field));
  }
}

TEST(JsonUtility, ANullTextReadsAsTheEmptyTextWithoutAWarning) {
  LogCapture log;
  Record record;
  // Neither target starts out empty: userId is "u1" and a new Pet is named "Tom". An empty result
  // therefore shows that null was applied and not skipped.
  JsonUtility::FromJsonOverwrite(R"({"userId":null,"pets":[{"name":null}]})", record);
  EXPECT_EQ(record.userId, "");
  ASSERT_EQ(record.pets.size(), 1u);
  EXPECT_EQ(record.pets[0].name, "");
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST(JsonUtility, WarningsNeverQuoteTheValue) {
  LogCapture log;
  Record record;
  JsonUtility::FromJsonOverwrite(R"({"coins":"my secret message"})", record);
  ASSERT_EQ(log.Count(LogLevel::Warning), 1u);
  // The warning may name the path and the types, but user text must not reach the log.
  EXPECT_FALSE(log.Contains(LogLevel::Warning, "secret"));
}

TEST(JsonUtility, InvalidUtf8IsWrittenAsReplacementCharacters) {
  Pet pet;
  // The byte 0xFF never occurs in UTF-8. "b" is added separately because a hex escape takes in
  // every hex digit that follows, and b is one; the expected text below is split for the same
  // reason. Its bytes EF BF BD encode U+FFFD, the replacement character.
  pet.name = std::string("a\xff") + "b";
  EXPECT_EQ(JsonUtility::ToJson(pet),
            "{\"name\":\"a\xEF\xBF\xBD"
            "b\",\"age\":2}");
}

// A record that keeps a map in mirror lists, refreshed by its hooks.
struct Mirrored {
  std::vector<std::string> keys;
  std::vector<std::int32_t> values;
  // The two counters are not described, so they stay out of the text and are not changed by
  // reading.
  int beforeCalls = 0;
  int afterCalls = 0;
  void OnBeforeSerialize() {
    ++beforeCalls;
    // Whatever the lists held before is replaced, so "a" and 1 in the output prove that the hook
    // ran before the fields were read.
    keys = {"a"};
    values = {1};
  }
  void OnAfterDeserialize() { ++afterCalls; }
  static void Describe(TypeBuilder<Mirrored>& b) {
    b.field("m_Keys", &Mirrored::keys)
        .field("m_Values", &Mirrored::values)
        .onBeforeSerialize(&Mirrored::OnBeforeSerialize)
        .onAfterDeserialize(&Mirrored::OnAfterDeserialize);
  }
};

// Has no hooks of its own, so the counts can only come from the record nested inside it.
struct Holder {
  Mirrored inner;
  static void Describe(TypeBuilder<Holder>& b) { b.field("inner", &Holder::inner); }
};

TEST(JsonUtility, HooksRunAroundWritingAndOverwritingNestedRecordsToo) {
  Holder holder;
  EXPECT_EQ(JsonUtility::ToJson(holder), R"({"inner":{"m_Keys":["a"],"m_Values":[1]}})");
  // Exactly one call: the hook must not run again for each field or for the outer record.
  EXPECT_EQ(holder.inner.beforeCalls, 1);

  JsonUtility::FromJsonOverwrite(R"({"inner":{"m_Keys":["b"]}})", holder);
  EXPECT_EQ(holder.inner.afterCalls, 1);
  EXPECT_EQ(holder.inner.keys, std::vector<std::string>{"b"});

  // The call returns before parsing, so the count stays at the 1 left by the overwrite above.
  JsonUtility::FromJsonOverwrite("  ", holder);
  EXPECT_EQ(holder.inner.afterCalls, 1) << "blank text runs no hook";
}

struct BaseRecord {
  int id = 1;
  virtual ~BaseRecord() = default;
  static void Describe(TypeBuilder<BaseRecord>& b) { b.field("id", &BaseRecord::id); }
};

// Names its base in Describe; C++ inheritance alone would not bring "id" into the description.
struct DerivedRecord : BaseRecord {
  std::string label = "x";
  static void Describe(TypeBuilder<DerivedRecord>& b) {
    b.base<BaseRecord>().field("label", &DerivedRecord::label);
  }
};

TEST(JsonUtility, BaseFieldsComeFirst) {
  DerivedRecord record;
  EXPECT_EQ(JsonUtility::ToJson(record), R"({"id":1,"label":"x"})");
  // The keys come in the opposite order to the written text, and both the base field and the
  // derived one are still found.
  JsonUtility::FromJsonOverwrite(R"({"label":"y","id":7})", record);
  EXPECT_EQ(record.id, 7);
  EXPECT_EQ(record.label, "y");
}

struct Sieve {
  LayerMask layers;
  static void Describe(TypeBuilder<Sieve>& b) { b.field("layers", &Sieve::layers); }
};

// A mask is written as a nested object with one number. With all 32 bits set that number is
// 4294967295, which would come out as -1 if it passed through a signed 32-bit integer.
TEST(JsonUtility, LayerMasksKeepAllThirtyTwoBitsAndRefuseWhatDoesNotFit) {
  Sieve all;
  all.layers = LayerMask::Everything();
  EXPECT_EQ(JsonUtility::ToJson(all), R"({"layers":{"value":4294967295}})");
  EXPECT_EQ(JsonUtility::FromJson<Sieve>(JsonUtility::ToJson(all)).layers, LayerMask::Everything());
  // One value below zero, one that is 2^32 and so just past the top, and one with a fraction.
  for (const char* json : {R"({"layers":{"value":-1}})", R"({"layers":{"value":4294967296}})",
                           R"({"layers":{"value":1.5}})"}) {
    SCOPED_TRACE(json);
    LogCapture log;
    Sieve sieve;
    // Starts from a mask that is neither empty nor full, so a value that was cleared, clamped or
    // wrapped would show up as a change.
    sieve.layers = LayerMask::Of({3});
    JsonUtility::FromJsonOverwrite(json, sieve);
    EXPECT_EQ(sieve.layers, LayerMask::Of({3}));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "layers"));
  }
}

}  // namespace
}  // namespace engine
