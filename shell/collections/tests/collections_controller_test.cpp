// The collections controller in a project context shaped like the game's: the catalogue, the
// receiving rules with their empty rewards, receiving, attaching, the counts and the events.

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/di/container.h"
#include "engine/di/scopes.h"
#include "framework/services/storage/zarn_storage.h"
#include "framework/testing/analytics_sdk_controls.h"
#include "shell/collections/collections_controller.h"
#include "shell/records/progress_data.h"
#include "shell/saves/saves_controller_base.h"
#include "shell/testing/journal_storage.h"
#include "shell/testing/project_content.h"
#include "shell/testing/shell_test_engine.h"

namespace TuffinWickley::Controllers::Collections {
namespace {

using Configs::Saves::Progress::ProgressData;
using Shell::testing::ProjectContent;
using Names = std::vector<std::string>;

// One collectible to be authored. The numbers go into the JSON as they are: the tests use type 2
// for animals, 1 for attractions and 0 for neither, and continent 1 for Africa and 2 for Eurasia.
struct Sticker {
  const char* name;
  int type;       // CollectibleType
  int continent;  // ContinentType
};

// Each test calls Start, directly or through StartWithTwoContinents, before it touches the
// controller or the progress, since both pointers are null until then.
class CollectionsControllerTest : public Shell::testing::ShellTestEngine {
 protected:
  // Two continents, listed Eurasia first, each mixing attractions and animals; Africa starts
  // with a sticker of no type.
  static constexpr Sticker kEurasia[] = {{"Kremlin", 1, 2}, {"Bear", 2, 2}};
  static constexpr Sticker kAfrica[] = {
      {"Mystery", 0, 1}, {"Pyramids", 1, 1}, {"Lion", 2, 1}, {"Giraffe", 2, 1}};

  // A fresh engine whose project context's collections controller has these collections and
  // rules (a JSON array), with the log cleared.
  void Start(const std::vector<std::vector<Sticker>>& collections, std::string_view rules) {
    // The test framework has already run SetUp by the time a test body starts, so the engine is
    // taken down and set up again. This is also what lets one test call Start repeatedly, once for
    // each set of rules.
    TearDown();
    SetUp();
    content.emplace();
    ProjectContent project;
    std::string listed;
    for (std::size_t c = 0; c < collections.size(); ++c) {
      const std::string address = "collections/" + std::to_string(c);
      std::string stickers;
      for (const Sticker& sticker : collections[c]) {
        // The name is the last part of the address, and it is also the id the tests use:
        // "collectibles/Lion" is received as "Lion".
        const std::string at = std::string("collectibles/") + sticker.name;
        content->Entry(
            at, at + ".asset.json", "Config",
            std::string(R"({"type": "TuffinWickley.Configs.Collectibles.CollectibleConfig",)") +
                R"( "fields": {"type": )" + std::to_string(sticker.type) +
                R"(, "continentType": )" + std::to_string(sticker.continent) + "}}");
        // The separator goes in front of every element but the first, because JSON allows no
        // trailing comma.
        stickers += (stickers.empty() ? "" : ", ") + AssetRef(at);
      }
      content->Entry(
          address, address + ".asset.json", "Config",
          R"({"type": "TuffinWickley.Configs.Collectibles.CollectiblesCollectionConfig",)"
          R"( "fields": {"_collectibleConfigs": [)" +
              stickers + "]}}");
      listed += (listed.empty() ? "" : ", ") + AssetRef(address);
    }
    // The rules text is pasted in unchanged, so a test can author faulty lists such as [] or [-4,
    // 2] just as content would.
    project.collectionsControllerFields = std::string(R"({"_collectiblesReceivingRules": )") +
                                          std::string(rules) + R"(, "_emptyCollectibleConfig": )" +
                                          AssetRef(ProjectContent::kEmptyCollectible) +
                                          R"(, "_collectiblesCollections": [)" + listed + "]}";
    project.WriteTo(*content);
    ASSERT_TRUE(content->Open());
    Zarn::Storage::ZarnStorage::OverrideStorage(journaled);
    engine::Container& container = engine::Injection::ProjectContainer();
    // The container is asked for the base type; the cast to a reference throws std::bad_cast if
    // the content set up some other class.
    controller =
        &dynamic_cast<CollectionsController&>(container.Resolve<CollectionsControllerBase>());
    saves = &container.Resolve<SavesControllerBase>();
    // Drops whatever starting up wrote to the journal, so an empty journal later on means that the
    // calls under test saved nothing.
    journal.clear();
  }
  void StartWithTwoContinents(std::string_view rules = "[3]") {
    Start({{std::begin(kEurasia), std::end(kEurasia)}, {std::begin(kAfrica), std::end(kAfrica)}},
          rules);
  }

  static std::string AssetRef(std::string_view address) {
    return std::string(R"({"$asset": ")").append(address) + "\"}";
  }

  ProgressData& Progress() { return saves->GetProgressData(); }
  // Returns the catalogue's own object, so tests can compare addresses with what the controller
  // returns. A misspelt id throws and fails the test at once instead of yielding a null.
  const CollectibleConfig& Catalogued(std::string_view id) {
    for (const auto& collectible : controller->CollectibleConfigs()) {
      if (collectible->GetId() == id) return *collectible;
    }
    throw std::logic_error("no " + std::string(id) + " in the catalogue");
  }
  // What the last reward was: "-" none, "E" empty, or the collectible's id.
  std::string Last() const {
    // Null is tested first because IsEmpty() needs an object.
    const CollectibleConfig* last = controller->LastCollectible();
    return last == nullptr ? "-" : last->IsEmpty() ? "E" : last->GetId();
  }
  static Names SdkEventNames() {
    Names names;
    for (const auto& event : Zarn::testing::AppAnalyticsSdkControls::events()) {
      names.push_back(event.name);
    }
    return names;
  }

  std::optional<engine::testing::ContentFolder> content;
  std::vector<std::string> journal;
  // Has to stay below the journal: members are initialised in the order of declaration, and this
  // one is built from it.
  Shell::testing::JournalStorageFactory journaled{journal};
  CollectionsController* controller = nullptr;
  SavesControllerBase* saves = nullptr;
};

TEST_F(CollectionsControllerTest, TheCatalogueHasAnimalsThenAttractionsEachInAuthoredOrder) {
  StartWithTwoContinents();
  Names catalogue;
  for (const auto& collectible : controller->CollectibleConfigs()) {
    catalogue.push_back(collectible->GetId());
  }
  // Type 2 comes first: Bear, as Eurasia is listed before Africa, then Lion and Giraffe as
  // authored. Type 1 follows with Kremlin and Pyramids, and Mystery with type 0 goes last although
  // it is authored first in Africa.
  EXPECT_EQ(catalogue, (Names{"Bear", "Lion", "Giraffe", "Kremlin", "Pyramids", "Mystery"}));
  EXPECT_EQ(controller->GetCollectiblesCount(), 6);
  EXPECT_EQ(controller->GetCollectiblesCount(ContinentType::Africa), 4);
  EXPECT_EQ(controller->GetCollectiblesCount(ContinentType::Australia), 0) << "no such collection";
  EXPECT_FALSE(logs().Contains(engine::LogLevel::Error, ""));
}

TEST_F(CollectionsControllerTest, TheReceivingRulesPutOneEmptyRewardAfterEachPeriod) {
  std::vector<Sticker> many;
  static const char* const kNames[] = {"S0", "S1", "S2", "S3", "S4",  "S5",
                                       "S6", "S7", "S8", "S9", "S10", "S11"};
  // All twelve are of one type and one continent, so neither sorting nor continents affect the
  // pattern of rewards.
  for (const char* name : kNames) many.push_back({name, 2, 1});
  struct Case {
    const char* rules;
    const char* rewards;  // R real, E empty, - none
    std::vector<std::string> logged;
  };
  // The strings can be checked by splitting them at each E: [3, 5] gives runs of 3, 5 and the
  // remaining 4, and [1, 1, 4] gives 1, 1, 4, 4 and 2, each adding up to twelve. No E follows the
  // twelfth real reward even where it closes a period, as under [2]. The faulty rules use shorter
  // strings that stop before the stickers run out.
  const Case cases[] = {
      {"[2]", "RRERRERRERRERRERR--", {}},
      {"[3, 5]", "RRRERRRRRERRRR--", {}},
      {"[1]", "RERERERERERERERERERERER--", {}},
      {"[1, 1, 4]", "RERERRRRERRRRERR--", {}},
      {"[0]", "RERERE", {"receiving rule 0 is 0, below 1; it counts as 1"}},
      {"[-4, 2]", "RERRERRE", {"receiving rule 0 is -4, below 1"}},
      {"[3, 0]", "RRRERERE", {"receiving rule 1 is 0"}},
      {"[]", "RRRRRRRRRRRR--", {"no receiving rules; no empty rewards are given"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rules);
    Start({many}, c.rules);
    std::string rewards;
    int real = 0;
    int handedOut = 0;
    // The expected string also sets how many rewards are asked for, so a trailing "--" asks twice
    // more after everything has been received.
    for (std::size_t reward = 0; reward < std::string_view(c.rewards).size(); ++reward) {
      controller->ReceiveNextCollectible();
      const std::string last = Last();
      rewards += last == "-" ? '-' : last == "E" ? 'E' : 'R';
      real += rewards.back() == 'R' ? 1 : 0;
      handedOut += rewards.back() != '-' ? 1 : 0;
    }
    EXPECT_EQ(rewards, c.rewards);
    // Under [2] this means 12 entries stored, while the totals below reach 17 with the 5 empty
    // rewards.
    EXPECT_EQ(Progress().collectiblesData.size(), static_cast<std::size_t>(real))
        << "an empty reward is never stored";
    EXPECT_EQ(Progress().collectiblesReceivedTotal, handedOut) << "it counts in the totals";
    EXPECT_EQ(Progress().collectiblesReceivedToday, handedOut);
    for (const std::string& line : c.logged) {
      EXPECT_TRUE(logs().Contains(engine::LogLevel::Error, "CollectionsController: " + line))
          << line;
    }
    // The exact count shows that no further error was logged, for instance that [3, 0] complains
    // about its second rule only.
    EXPECT_EQ(logs().Count(engine::LogLevel::Error), c.logged.size());
  }
}

TEST_F(CollectionsControllerTest, MilestonesFollowTheRewardTotalAndOneReachedByAnEmptyRewardIsNot) {
  std::vector<Sticker> many;
  static const char* const kNames[] = {"S0", "S1", "S2", "S3", "S4", "S5",
                                       "S6", "S7", "S8", "S9", "S10"};
  // Eleven stickers are needed for fifteen rewards under [2], although only ten of those are real.
  // With ten, everything would be received after the fourteenth, and the fifteenth would be null
  // instead of empty.
  for (const char* name : kNames) many.push_back({name, 2, 1});
  Start({many}, "[2]");  // totals 3, 6, 9, 12, 15 are empty rewards
  for (int reward = 0; reward < 15; ++reward) controller->ReceiveNextCollectible();
  Step();
  // The real rewards have totals 1, 2, 4, 5, 7, 8, 10, 11, 13 and 14. The fifth-reward event
  // therefore follows four receipts and the tenth-reward event follows three more; total 15 falls
  // on an empty reward, so its event is missing.
  EXPECT_EQ(SdkEventNames(),
            (Names{"CollectibleReceived", "CollectibleReceived", "CollectibleReceived",
                   "CollectibleReceived", "FifthCollectibleReceived", "CollectibleReceived",
                   "CollectibleReceived", "CollectibleReceived", "TenthCollectibleReceived",
                   "CollectibleReceived", "CollectibleReceived", "CollectibleReceived"}));
  const auto& events = Zarn::testing::AppAnalyticsSdkControls::events();
  ASSERT_EQ(events[0].parameters.size(), 1u);
  EXPECT_EQ(events[0].parameters[0].name, "Id");
  EXPECT_EQ(std::get<std::string>(events[0].parameters[0].value), "S0");
  EXPECT_EQ(Progress().collectiblesReceivedTotal, 15);
}

TEST_F(CollectionsControllerTest, APreviewChangesNothingAndTwoPreviewsAgree) {
  StartWithTwoContinents("[2]");
  // Five rewards under [2] run real, real, empty, real, real, so the preview is tested before, at
  // and after the close of a period.
  for (int reward = 0; reward < 5; ++reward) {
    SCOPED_TRACE(reward);
    // A copy, not a reference, as it has to keep the values from before the preview.
    const ProgressData before = Progress();
    CollectibleConfig* preview = controller->GetNextCollectible(false);
    EXPECT_EQ(controller->GetNextCollectible(false), preview);
    EXPECT_EQ(Progress().emptyCollectibleReceived, before.emptyCollectibleReceived);
    EXPECT_EQ(Progress().collectiblesData.size(), before.collectiblesData.size());
    EXPECT_EQ(Progress().collectiblesReceivedTotal, before.collectiblesReceivedTotal);
    controller->ReceiveNextCollectible();
    // Compares addresses, so the preview must be the very same catalogue object, or the same empty
    // collectible.
    EXPECT_EQ(controller->LastCollectible(), preview) << "the preview is the next reward";
  }
  EXPECT_TRUE(journal.empty()) << "receiving saves nothing";
}

TEST_F(CollectionsControllerTest,
       ReceivingTwiceStoresAndReportsOnceAndEverythingReceivedGivesNone) {
  StartWithTwoContinents();
  controller->ReceiveCollectible("Lion");
  controller->ReceiveCollectible("Lion");
  controller->ReceiveCollectible("lion");  // ids are exact
  // The unknown "lion" returns before the last collectible is set, so the earlier one remains.
  EXPECT_EQ(Last(), "Lion");
  ASSERT_EQ(Progress().collectiblesData.size(), 1u);
  EXPECT_EQ(Progress().collectiblesData[0].continentType, ContinentType::Africa);
  EXPECT_FALSE(Progress().collectiblesData[0].isAttached);
  EXPECT_EQ(Progress().collectiblesReceivedTotal, 2) << "both rewards count";
  Step();
  EXPECT_EQ(SdkEventNames(), (Names{"CollectibleReceived"}));

  // Written straight into the record, as the controller has no way to receive an id its catalogue
  // lacks. It brings the entries to 6, the size of the catalogue, while Mystery is still missing;
  // comparing sizes alone would wrongly answer that everything is received.
  Progress().collectiblesData.emplace_back("Unicorn", ContinentType::Africa);
  for (const char* id : {"Bear", "Giraffe", "Kremlin", "Pyramids"})
    controller->ReceiveCollectible(id);
  EXPECT_EQ(controller->GetReceivedCollectiblesCount(), 6);
  EXPECT_FALSE(controller->IsAllCollectiblesReceived())
      << "a received id the catalogue lacks does not count";
  controller->ReceiveCollectible("Mystery");
  EXPECT_TRUE(controller->IsAllCollectiblesReceived());
  EXPECT_EQ(controller->GetNextCollectible(false), nullptr);
  controller->ReceiveNextCollectible();
  EXPECT_EQ(Last(), "-") << "nothing left to hand out";
  // Two for Lion, one for each of the four others and one for Mystery make 7; the null reward adds
  // nothing.
  EXPECT_EQ(Progress().collectiblesReceivedTotal, 7) << "no reward, no count";

  controller->RemoveAllReceivedCollectibles();
  EXPECT_EQ(controller->GetReceivedCollectiblesCount(), 0);
  EXPECT_TRUE(journal.empty()) << "not saved";
}

TEST_F(CollectionsControllerTest, AttachingSavesTheProgressAndFallsBackToAnyContinent) {
  StartWithTwoContinents();
  const CollectibleConfig& lion = Catalogued("Lion");
  const CollectibleConfig& bear = Catalogued("Bear");
  const CollectibleConfig& giraffe = Catalogued("Giraffe");
  controller->AttachCollectible(lion);
  EXPECT_FALSE(controller->IsCollectibleReceived(lion));
  EXPECT_TRUE(journal.empty()) << "nothing to attach, nothing saved";
  EXPECT_EQ(controller->GetCollectibleToAttach(), nullptr);
  EXPECT_EQ(controller->GetNextCollectibleToAttachType(), ContinentType::None);

  // The order of receiving is what the next checks rest on: Lion is the earliest entry of all and
  // Bear the only one from Eurasia.
  for (const char* id : {"Lion", "Bear", "Giraffe"}) controller->ReceiveCollectible(id);
  EXPECT_EQ(controller->GetCollectibleToAttach(ContinentType::Eurasia), &bear);
  EXPECT_EQ(controller->GetCollectibleToAttach(), &lion) << "None: the first of any continent";
  controller->AttachCollectible(lion);
  EXPECT_TRUE(controller->IsCollectibleAttached(lion));
  EXPECT_EQ(Shell::testing::JournalStorage::Of(journal, "write"), (Names{"ProgressData"}));
  controller->AttachCollectible(giraffe);
  // Lion and Giraffe are both attached by now, which leaves Bear as the only unattached entry.
  EXPECT_EQ(controller->GetCollectibleToAttach(ContinentType::Africa), &bear)
      << "Africa has nothing left to attach: any continent's";
  EXPECT_EQ(controller->GetNextCollectibleToAttachType(ContinentType::Africa),
            ContinentType::Eurasia);
  // Attached collectibles still count as received, so Lion and Giraffe make 2.
  EXPECT_EQ(controller->GetReceivedCollectiblesCount(ContinentType::Africa), 2);
  EXPECT_EQ(controller->GetReceivedCollectiblesCount(ContinentType::Australia), 0);
  EXPECT_FALSE(controller->IsAllCollectiblesAttached(ContinentType::Africa)) << "2 of 4 received";
  // Eurasia fails on the attaching itself: Bear is received but not attached.
  EXPECT_FALSE(controller->IsAllCollectiblesAttached(ContinentType::Eurasia));

  controller->ReceiveCollectible("Kremlin");
  controller->AttachCollectible(bear);
  controller->AttachCollectible(Catalogued("Kremlin"));
  EXPECT_TRUE(controller->IsAllCollectiblesAttached(ContinentType::Eurasia));
  EXPECT_FALSE(controller->IsAllCollectiblesAttached()) << "not everything is received";
  // Pyramids and Mystery are not received yet, and only received entries can be offered for
  // attaching.
  EXPECT_EQ(controller->GetCollectibleToAttach(), nullptr);
  for (const char* id : {"Pyramids", "Mystery"}) {
    controller->ReceiveCollectible(id);
    controller->AttachCollectible(Catalogued(id));
  }
  EXPECT_TRUE(controller->IsAllCollectiblesAttached());
  EXPECT_TRUE(controller->IsAllCollectiblesAttached(ContinentType::Africa));
  // One write for each of the six collectibles attached; the first attempt on Lion, made before it
  // was received, added none.
  EXPECT_EQ(Shell::testing::JournalStorage::Of(journal, "write").size(), 6u);
}

}  // namespace
}  // namespace TuffinWickley::Controllers::Collections
