/*
 * Checks that the core types can be found under their dotted names and that JSON reads and writes
 * them by field name. The registration test fills a registry of its own, while the JSON tests call
 * the utility directly. Renaming a type or a field breaks the matching test.
 */
#include <gtest/gtest.h>

#include "engine/reflect/type_registry.h"
#include "engine/serialize/json_utility.h"
#include "framework/services/core/build_info.h"
#include "framework/services/core/core_types.h"
#include "framework/services/core/noise.h"
#include "framework/services/core/range_float.h"
#include "framework/services/core/scene_field.h"

namespace Zarn::Core {
namespace {

TEST(CoreTypesTest, RegisteredUnderTheirFullNames) {
  engine::TypeRegistry registry;
  RegisterFrameworkServicesCoreTypes(registry);
  // AutoBuilder.AppVersion is the one name here without the Zarn.Core prefix.
  for (const char* name :
       {"Zarn.Core.RangeFloat", "Zarn.Core.RangeInteger", "Zarn.Core.DateTimeProxy",
        "Zarn.Core.TimeSpanProxy", "Zarn.Core.SceneField", "Zarn.Core.Noise",
        "Zarn.Core.NoiseIndex", "Zarn.Core.AppUrlsConfig", "AutoBuilder.AppVersion",
        "Zarn.Core.App.AppVersionConfig", "Zarn.Core.App.AppBundleIdConfig",
        "Zarn.Core.App.BuildInfo"}) {
    EXPECT_NE(registry.Find(name), nullptr) << name;
  }
}

TEST(CoreTypesTest, ValueTypesSerialiseByFieldName) {
  EXPECT_EQ(engine::JsonUtility::ToJson(RangeFloat(2, 4.5f)), R"({"min":2.0,"max":4.5})");
  // Field names keep their leading underscores, and the nested range is written as an object of
  // its own.
  EXPECT_EQ(engine::JsonUtility::ToJson(Noise{}),
            R"({"_scale":1.0,"_range":{"min":0.9,"max":1.1}})");

  // The text gives max before min, so fields are matched by name, not by position.
  const auto range = engine::JsonUtility::FromJson<RangeFloat>(R"({"max":3,"min":7})");
  EXPECT_EQ(range, RangeFloat(7, 3));  // kept unordered

  const auto scene = engine::JsonUtility::FromJson<SceneField>(R"({"scenePath":"Scenes/Empty"})");
  EXPECT_EQ(static_cast<const std::string&>(scene), "Scenes/Empty");
  EXPECT_FALSE(scene.isNull());
  EXPECT_TRUE(SceneField{}.isNull());
}

TEST(CoreTypesTest, BuildInfoReadsItsContentFields) {
  App::BuildInfo info;
  // Fills an existing object; the enum is read from its number, 2 being Debug.
  engine::JsonUtility::FromJsonOverwrite(
      R"({"major":2,"minor":5,"internalBuildIndex":117,"buildType":2})", info);
  EXPECT_EQ(info.GetFullVersionName(), "2.5.117");
  EXPECT_EQ(info.buildType, App::BuildType::Debug);
}

}  // namespace
}  // namespace Zarn::Core
