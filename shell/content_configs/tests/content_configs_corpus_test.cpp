// The content configuration fuzz target's seeds are valid content: each one reads, as the target
// reads it, into a configuration asset or a localized reference that stores and restores
// unchanged.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "content_configs_reading.h"
#include "engine/platform/file.h"
#include "shell/testing/shell_test_engine.h"

namespace TuffinWickley::Shell {
namespace {

class ContentConfigsCorpusTest : public testing::ShellTestEngine {};

TEST_F(ContentConfigsCorpusTest, EverySeedReadsIntoAConfigurationOrAReference) {
  content_configs_fuzz::StandIns standIns;
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(TUFFIN_CONTENT_CONFIGS_CORPUS)) {
    const std::string name = entry.path().filename().string();
    const content_configs_fuzz::Outcome outcome =
        content_configs_fuzz::Read(engine::File::ReadAllText(entry.path()), standIns);
    EXPECT_TRUE(outcome.asset || outcome.record) << name;
    EXPECT_TRUE(outcome.errorsNamedTheFile) << name;
    EXPECT_TRUE(outcome.roundTripsHeld) << name;
    ++seeds;
  }
  EXPECT_GE(seeds, 10);
  EXPECT_EQ(logs().Count(engine::LogLevel::Error), 2u)
      << "only the two dictionaries with lists of unequal length";
}

}  // namespace
}  // namespace TuffinWickley::Shell
