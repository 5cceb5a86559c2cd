/*
 * Checks, on an engine set up by the framework's fixture, that content can reach framework types:
 * first by looking up their registered names, then by writing JSON into a live component.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "engine/core/scene_object.h"
#include "engine/reflect/program_types.h"
#include "engine/reflect/type_registry.h"
#include "engine/serialize/json_utility.h"
#include "framework/services/components/scene/world_ortho_camera_scale.h"
#include "framework/testing/framework_test_engine.h"

namespace Zarn {
namespace {

using InstallModulesTest = testing::FrameworkTestEngine;

TEST_F(InstallModulesTest, ContentCanNameTheFrameworksTypes) {
  const engine::TypeRegistry& types = engine::ProgramTypes::Registry();
  // These strings are what content refers to, so renaming a registered type breaks this lookup.
  for (std::string_view name : {"Zarn.Core.RangeFloat", "Zarn.Localization.FormatTextLocalize",
                                "Zarn.Core.BoolAnimator", "Zarn.Core.WorldOrthoCameraScale"}) {
    EXPECT_NE(types.Find(name), nullptr) << name;
  }
}

TEST_F(InstallModulesTest, ContentSetsTheFieldsOfAFrameworkComponent) {
  auto& scale = engine::SceneObject::Create("camera").AddComponent<Core::WorldOrthoCameraScale>();
  // Only two fields are named, and the third must keep the 4 by 3 it had when the component was
  // created, since an overwrite touches just what the JSON mentions.
  engine::JsonUtility::FromJsonOverwrite(
      R"({"_orthographicSizeRange": {"min": 6, "max": 4}, "_referenceWidthAspect": {"x": 2, "y": 1}})",
      scale);
  EXPECT_EQ(scale._orthographicSizeRange, Core::RangeFloat(6.0f, 4.0f));
  EXPECT_EQ(scale._referenceWidthAspect, engine::Vec2(2.0f, 1.0f));
  EXPECT_EQ(scale._referenceHeightAspect, engine::Vec2(4.0f, 3.0f)) << "fields not named stay";
}

}  // namespace
}  // namespace Zarn
