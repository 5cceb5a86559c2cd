#include <gtest/gtest.h>

#include <string_view>

#include "engine/reflect/program_types.h"
#include "engine/reflect/type_registry.h"
#include "framework/testing/framework_test_engine.h"

namespace Zarn {
namespace {

using InstallModulesTest = testing::FrameworkTestEngine;

TEST_F(InstallModulesTest, ContentCanNameTheFrameworksTypes) {
  const engine::TypeRegistry& types = engine::ProgramTypes::Registry();
  for (std::string_view name :
       {"Zarn.Core.RangeFloat", "Zarn.Localization.FormatTextLocalize",
        "Zarn.Core.BoolAnimator", "Zarn.Core.WorldOrthoCameraScale"}) {
    EXPECT_NE(types.Find(name), nullptr) << name;
  }
}

}  // namespace
}  // namespace Zarn
