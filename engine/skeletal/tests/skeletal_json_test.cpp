/*
 * Checks that skeleton JSON is read into a description, that SkeletalData is built from it, and
 * that bad input is refused. Parse returns an empty optional on refusal and logs an error, so the
 * tests look at both the result and the captured log.
 */
#include "engine/skeletal/skeletal_json.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/graphics/material.h"
#include "engine/graphics/shader.h"
#include "engine/testing/test_engine.h"

namespace engine {
namespace {

using SkeletalJsonTest = testing::TestEngine;

// Walk lists its event at 0.6 before the one at 0.2; the order checks below depend on that.
constexpr std::string_view kHero = R"({
  "bounds": {"x": -1, "y": 0, "width": 2, "height": 3},
  "skins": ["default", "winter"],
  "atlasMaterials": ["materials/hero", "materials/hero_2"],
  "defaultMix": 0.1,
  "animations": [
    {"name": "idle", "duration": 1.5},
    {"name": "walk", "duration": 0.8,
     "events": [{"name": "step", "time": 0.6, "string": "right"},
                {"name": "step", "time": 0.2, "int": 3, "float": 0.5, "string": "left"}]}
  ]})";

TEST_F(SkeletalJsonTest, ReadsASkeletonFileAndResolvesItsMaterials) {
  const std::optional<SkeletalDataDesc> desc = SkeletalJson::Parse(kHero, "hero.skel.json");
  ASSERT_TRUE(desc.has_value());
  EXPECT_EQ(desc->bounds, Rect(-1, 0, 2, 3));
  EXPECT_EQ(desc->skins, (std::vector<std::string>{"default", "winter"}));
  EXPECT_EQ(desc->defaultMix, 0.1f);
  ASSERT_EQ(desc->animations.size(), 2u);
  // Parse keeps the order of the file, so index 1 is the event at 0.2. It is at index 0 only in
  // the data that Create builds.
  EXPECT_EQ(desc->animations[1].events[1], (SkeletalEventData{"step", 0.2f, 3, 0.5f, "left"}));

  // Declared before data, so it is destroyed after the data that points to it.
  Material hero(*Shader::Find(BuiltinShaders::kSprite));
  const std::unique_ptr<SkeletalData> data = SkeletalData::Create(
      *desc,
      [&](std::string_view address) -> Material* {
        // Only the first address resolves. The second one logs an error, but Create still returns
        // data with a primary material.
        return address == "materials/hero" ? &hero : nullptr;
      },
      "hero");
  EXPECT_EQ(data->primaryMaterial(), &hero);
  EXPECT_TRUE(logs().Contains(LogLevel::Error, "no material at 'materials/hero_2'"));
  // Events come in time order whatever order the file gives.
  const SkeletalAnimationData* walk = data->FindAnimation("walk");
  ASSERT_NE(walk, nullptr);
  EXPECT_EQ(walk->events[0].stringValue, "left");
  EXPECT_EQ(data->FindAnimation("run"), nullptr);
  // An empty object parses, so no top-level key is required.
  EXPECT_TRUE(SkeletalJson::Parse("{}", "empty.skel.json").has_value());
}

TEST_F(SkeletalJsonTest, RefusesWhatIsNotASkeletonNamingTheFileAndTheKey) {
  // A bad input and a part of the message it has to log. Where the reason holds a path such as
  // animations[0].name, the index is checked too. The last case is one byte over the size limit.
  struct Case {
    std::string text;
    std::string_view reason;
  };
  const Case cases[] = {
      {"not json", "is not JSON"},
      {R"({"defaultMix": 2221e9222222})", "a value is out of range"},  // found by the fuzzer
      {"[]", "the file: is not an object"},
      {R"({"bones": []})", "bones: is not a known key"},
      {R"({"animations": [{"duration": 1}]})", "animations[0].name: is missing"},
      {R"({"animations": [{"name": "a", "duration": -1}]})", "animations[0].duration: is negative"},
      {R"({"animations": [{"name": "a", "duration": "1"}]})", "duration: is not a number"},
      {R"({"animations": [{"name": "a", "duration": 1, "events": [{"name": "e", "time": 2}]}]})",
       "animations[0].events[0].time: lies outside the animation"},
      {R"({"animations": [{"name": "a", "duration": 1}, {"name": "a", "duration": 2}]})",
       "animations[1].name: repeats an earlier animation"},
      {R"({"animations": [{"name": "a", "duration": 1, "events": [{"name": "e", "time": 0, "int": 0.5}]}]})",
       "int: is not a 32-bit integer"},
      {R"({"bounds": {"width": -2}})", "bounds: has a negative size"},
      {R"({"skins": "default"})", "skins: is not a list"},
      {R"({"atlasMaterials": [3]})", "atlasMaterials[0]: is not a string"},
      {std::string(SkeletalJson::kMaxBytes + 1, ' '), "is larger than"},
  };
  for (const Case& c : cases) {
    // Without this, a message left by an earlier case could satisfy the checks.
    logs().Clear();
    EXPECT_FALSE(SkeletalJson::Parse(c.text, "bad.skel.json").has_value()) << c.reason;
    EXPECT_TRUE(logs().Contains(LogLevel::Error, "Skeleton file bad.skel.json")) << c.reason;
    EXPECT_TRUE(logs().Contains(LogLevel::Error, c.reason)) << c.reason;
  }
  std::string many = R"({"animations": [)";
  // The <= makes one entry more than the limit, 1025 for 1024. The names a0, a1 and so on differ,
  // so the refusal comes from the count and not from a repeated name.
  for (std::size_t i = 0; i <= SkeletalJson::kMaxAnimations; ++i) {
    many +=
        (i ? "," : "") + std::string(R"({"name": "a)") + std::to_string(i) + R"(", "duration": 1})";
  }
  EXPECT_FALSE(SkeletalJson::Parse(many + "]}", "bad.skel.json").has_value());
  EXPECT_TRUE(logs().Contains(LogLevel::Error, "animations: has more than 1024 entries"));
}

}  // namespace
}  // namespace engine
