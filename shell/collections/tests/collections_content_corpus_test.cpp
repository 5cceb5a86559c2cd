// The collections content fuzz target's seeds are valid content: every asset of each bundle
// reads, as the target reads it, and a bundle's controller runs with every check holding. A bad
// bundle is refused section by section, each error naming its section.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "collections_content_reading.h"
#include "engine/platform/file.h"
#include "shell/testing/shell_test_engine.h"

namespace TuffinWickley::Shell {
namespace {

class CollectionsContentCorpusTest : public testing::ShellTestEngine {
 protected:
  // Read makes the checks and returns their results as flags; one expectation for each lets a
  // failure tell which check broke.
  static void ExpectChecksHeld(const collections_fuzz::Outcome& outcome) {
    EXPECT_TRUE(outcome.errorsNamedTheSection);
    EXPECT_TRUE(outcome.answersFromCatalogue);
    EXPECT_TRUE(outcome.previewsChangedNothing);
    EXPECT_TRUE(outcome.emptyNeverStored);
    EXPECT_TRUE(outcome.countsHeld);
  }
};

TEST_F(CollectionsContentCorpusTest, EverySeedReadsWholeAndItsControllerRuns) {
  collections_fuzz::Fixture fixture;
  int seeds = 0;
  int controllers = 0;
  for (const auto& entry : std::filesystem::directory_iterator(TUFFIN_COLLECTIONS_CORPUS)) {
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    const std::string text = engine::File::ReadAllText(entry.path());
    const collections_fuzz::Outcome outcome = collections_fuzz::Read(text, fixture);
    std::size_t special = 0;
    // The three special sections hold no asset, so they are taken off the section count: four
    // sections, two of them @controller and @steps, must give two assets. The newline put before
    // the text lets a heading on the very first line match as well.
    for (const char* section : {"\n@controller\n", "\n@progress\n", "\n@steps\n"}) {
      special += ("\n" + text).find(section) != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(outcome.assets, outcome.sections - special) << "every asset reads";
    ExpectChecksHeld(outcome);
    controllers += outcome.controllerRan ? 1 : 0;
    ++seeds;
    Step();
  }
  // Without these minimums, an empty corpus folder would pass, as the loop would have nothing to
  // check.
  EXPECT_GE(seeds, 8);
  EXPECT_GE(controllers, 4);
  std::size_t controllerErrors = 0;
  // Adds up the errors of all seeds together, so a new seed with a faulty rule or no rules changes
  // the expected number. The prefix leaves out errors logged by other code.
  for (const engine::LogRecord& record : logs().Records()) {
    const bool fromController = record.message.starts_with("CollectionsController:");
    controllerErrors += record.level == engine::LogLevel::Error && fromController ? 1 : 0;
  }
  EXPECT_EQ(controllerErrors, 3u) << "the two rules below 1 and the seed without rules";
}

TEST_F(CollectionsContentCorpusTest, ASectionThatCannotBeReadIsRefusedUnderItsOwnName) {
  collections_fuzz::Fixture fixture;
  // Only Lion reads. Africa points to an address that no earlier section provides, Typo misspells
  // a field, and the controller then fails because Africa was refused.
  const collections_fuzz::Outcome outcome = collections_fuzz::Read(R"(@configs/collectibles/Lion
{"type": "TuffinWickley.Configs.Collectibles.CollectibleConfig", "fields": {"type": 2}}
@configs/collectibles/Africa
{"type": "TuffinWickley.Configs.Collectibles.CollectiblesCollectionConfig",
 "fields": {"_collectibleConfigs": [{"$asset": "configs/collectibles/Later"}]}}
@configs/collectibles/Typo
{"type": "TuffinWickley.Configs.Collectibles.CollectibleConfig", "fields": {"tpye": 2}}
@controller
{"_collectiblesCollections": [{"$asset": "configs/collectibles/Africa"}]}
)",
                                                                   fixture);
  EXPECT_EQ(outcome.sections, 4u);
  EXPECT_EQ(outcome.assets, 1u) << "a later address and an unknown field are refused";
  EXPECT_FALSE(outcome.controllerRan) << "its collection is not there";
  ExpectChecksHeld(outcome);

  using namespace std::string_literals;
  // The s suffix keeps the literal's full length; converting from a plain character pointer would
  // end the text at the NUL, right after "Be".
  const collections_fuzz::Outcome nul = collections_fuzz::Read(
      "@configs/levels/Be\0ach\n{\"type\": \"TuffinWickley.Configs.Levels.LevelConfig\","
      " \"fields\": {\"tasksCollection\": 3}}\n"s,
      fixture);
  EXPECT_EQ(nul.assets, 0u);
  EXPECT_TRUE(nul.errorsNamedTheSection) << "named as far as the message can carry a NUL";
}

}  // namespace
}  // namespace TuffinWickley::Shell
