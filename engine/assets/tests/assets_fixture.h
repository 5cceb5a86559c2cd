#pragma once

#include <string>

#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/reflect/program_types.h"
#include "engine/reflect/type_registry.h"
#include "engine/testing/content_folder.h"
#include "engine/testing/sample_types.h"
#include "engine/testing/test_engine.h"

namespace engine::assets_test {

using testing::SampleGreeter;
using testing::SampleLevelConfig;
using testing::SampleMinigameConfig;

// An engine with the sample types registered and a content folder of the test's own.
class AssetsTest : public testing::TestEngine {
 protected:
  void SetUp() override {
    TestEngine::SetUp();
    testing::RegisterSampleContentTypes(ProgramTypes::Registry());
  }

  // A level configuration asset at `address` ("levels/<name>.asset.json").
  void AddLevel(const std::string& address, int number) {
    content.Entry(
        address, address + ".asset.json", "Config",
        R"({"type": "Sample.LevelConfig", "fields": {"number": )" + std::to_string(number) + "}}");
  }

  bool HasError(std::string_view text) { return logs().Contains(LogLevel::Error, text); }
  bool HasWarning(std::string_view text) { return logs().Contains(LogLevel::Warning, text); }

  testing::ContentFolder content;
};

}  // namespace engine::assets_test
