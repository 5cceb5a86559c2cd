// The minigame, block, level, collectible, ecology and topic configurations as content gives
// them, and what they answer.

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/graphics/image_codec.h"
#include "engine/graphics/texture2d.h"
#include "shell/minigame_configs/collectible_configs.h"
#include "shell/minigame_configs/ecology_configs.h"
#include "shell/minigame_configs/level_config.h"
#include "shell/minigame_configs/minigame_config.h"
#include "shell/minigame_configs/minigames_block_config.h"
#include "shell/minigame_configs/topic_configs.h"
#include "shell/testing/config_assets_test.h"

namespace TuffinWickley::Configs {
namespace {

using Minigames::MinigameConfig;
using Minigames::MinigameLaunchingParams;
using Minigames::MinigamesBlockConfig;
using Names = std::vector<std::string>;

// Writes the content the tests share. Nothing is loaded here: each test first writes its assets,
// then loads them by address, so an asset may name another that is written later. Addresses such
// as scenes/Trace are compared as text and have no asset behind them.
class MinigameConfigsTest : public Shell::testing::ConfigAssetsTest {
 protected:
  // A 4 x 4 picture with one sprite per name, at pictures/<name>#<sprite>.
  void Sheet(const std::string& name, const Names& sprites) {
    // The pixels don't matter, so the picture is left as created and all its sprites share one 2 x
    // 2 corner; tests tell them apart by name.
    engine::Texture2D picture(4, 4);
    const std::vector<std::uint8_t> png = engine::ImageCodec::EncodePng(picture);
    std::string meta = R"({"sprites": [)";
    for (const std::string& sprite : sprites) {
      // The text ends in '[' just before the first sprite, so the comma goes between entries and
      // never in front of them.
      if (meta.back() != '[') meta += ", ";
      meta += R"({"name": ")" + sprite + R"(", "rect": [0, 0, 2, 2]})";
    }
    // The picture's bytes get an address, and the sprite list goes in a file beside it named after
    // the png. The "]}" closes the array and object opened above.
    content
        .Entry("pictures/" + name, "pictures/" + name + ".png", "Texture",
               std::string(png.begin(), png.end()))
        .File("pictures/" + name + ".png.meta.json", meta + "]}");
  }

  // Three minigames: Trace, Find and a random one of Bubbles and Balloons.
  void WriteMinigames() {
    Config("tutorials/TraceTutorial", "TuffinWickley.Configs.Tutorials.TutorialConfig",
           R"({"_id": "trace"})");
    Config("info/TraceInfo", "TuffinWickley.Configs.Minigames.MinigameInfoConfig",
           R"({"sceneReference": {"$asset": "scenes/Trace"},
               "tutorialConfig": {"$asset": "tutorials/TraceTutorial"}})");
    Config("info/BubblesInfo", "TuffinWickley.Configs.Minigames.MinigameInfoConfig",
           R"({"sceneReference": {"$asset": "scenes/Bubbles"}})");
    // The fully filled minigame: two levels, and an info that leads on to a tutorial, so the whole
    // chain of references can be followed.
    Config("minigames/Trace", "TuffinWickley.Configs.Minigames.MinigameConfig",
           R"({"levelsReferences": [{"$asset": "levels/Trace1"}, {"$asset": "levels/Trace2"}],
               "minigameInfoConfig": {"$asset": "info/TraceInfo"}})");
    // An empty object leaves every member at its default, which is enough where a test needs no
    // more than a name.
    Config("minigames/Find", "TuffinWickley.Configs.Minigames.MinigameConfig", "{}");
    // The flag is set here but not on Catching, so a test can see that a random minigame does not
    // forward it.
    Config("minigames/Bubbles", "TuffinWickley.Configs.Minigames.MinigameConfig",
           R"({"levelsReferences": [{"$asset": "levels/Bubbles1"}], "randomLevel": true,
               "minigameInfoConfig": {"$asset": "info/BubblesInfo"}})");
    Config("minigames/Balloons", "TuffinWickley.Configs.Minigames.MinigameConfig", "{}");
    // Catching has a level of its own but no info, and its two choices differ in both. Each answer
    // therefore shows whether it came from Catching, Bubbles or Balloons.
    Config(
        "minigames/Catching", "TuffinWickley.Configs.Minigames.RandomMinigameConfig",
        R"({"minigameConfigs": [{"$asset": "minigames/Bubbles"}, {"$asset": "minigames/Balloons"}],
               "levelsReferences": [{"$asset": "levels/Own"}]})");
    Config("minigames/Nothing", "TuffinWickley.Configs.Minigames.RandomMinigameConfig", "{}");
  }
};

// Launches each minigame of a three-part block in turn and checks index, last flag and successor
// at every step. A block of one and an empty block then cover the defaults and the edges.
TEST_F(MinigameConfigsTest, ABlockWalksItsMinigamesInListOrderAndKnowsItsLast) {
  WriteMinigames();
  // Every value here differs from its default, so a key that was not read would show.
  Config("blocks/info/LettersInfo", "TuffinWickley.Configs.Minigames.MinigamesBlockInfoConfig",
         R"({"returnToMainMenu": false, "menuSceneReference": {"$asset": "scenes/Letters"},
             "loadingScreenType": 3})");
  Config("blocks/info/Plain", "TuffinWickley.Configs.Minigames.MinigamesBlockInfoConfig", "{}");
  // Despite its key, nextMinigame refers to another block, and the check below compares just the
  // address.
  Config("blocks/LettersBlock", "TuffinWickley.Configs.Minigames.MinigamesBlockConfig",
         R"({"minigames": [{"$asset": "minigames/Trace"}, {"$asset": "minigames/Find"},
                           {"$asset": "minigames/Catching"}],
             "infoConfig": {"$asset": "blocks/info/LettersInfo"},
             "afterCompletion": 1, "nextMinigame": {"$asset": "blocks/Single"}, "id": "letters"})");
  Config("blocks/Single", "TuffinWickley.Configs.Minigames.MinigamesBlockConfig",
         R"({"minigames": [{"$asset": "minigames/Find"}], "giveRewardAfterCompletion": false,
             "infoConfig": {"$asset": "blocks/info/Plain"}})");
  Config("blocks/Empty", "TuffinWickley.Configs.Minigames.MinigamesBlockConfig", "{}");

  // Held by a reference that is not const, because launching changes the block's state.
  MinigamesBlockConfig& block = Load<MinigamesBlockConfig>("blocks/LettersBlock");
  EXPECT_EQ(block.name(), "LettersBlock") << "the id analytics and the progress know it by";
  EXPECT_EQ(block.GetId(), "letters");
  EXPECT_TRUE(block.GiveRewardAfterCompletion()) << "rewards by default";
  EXPECT_TRUE(block.LaunchNextMinigameAfterCompletion());
  EXPECT_EQ(block.NextMinigame().address(), "blocks/Single");
  EXPECT_EQ(block.MinigamesCount(), 3);
  ASSERT_NE(block.InfoConfig(), nullptr);
  EXPECT_FALSE(block.InfoConfig()->ReturnToMainMenu());
  EXPECT_EQ(block.InfoConfig()->MenuSceneReference().address(), "scenes/Letters");
  EXPECT_EQ(block.InfoConfig()->LoadingScreenType(), UI::Loading::LoadingScreenType::Letters);
  EXPECT_FALSE(block.IsLaunched());
  // With nothing launched there is no position, and -1 makes the following index 0.
  EXPECT_EQ(block.GetCurrentMinigameIndex(), -1);

  struct Step {
    std::int32_t index;
    bool last;
    const char* next;  // "" when there is none
  };
  // For three minigames, last is true at index 2 alone, where 2 + 1 equals the count, and no name
  // follows it.
  const Step walk[] = {{0, false, "Find"}, {1, false, "Catching"}, {2, true, ""}};
  MinigameConfig* minigame = block.GetFirstMinigame(MinigameLaunchingParams{});
  for (const Step& step : walk) {
    ASSERT_NE(minigame, nullptr) << step.index;
    // The launch must come before the checks and before asking for the next one, since the block
    // works out both from its current minigame.
    block.LaunchMinigame(minigame);
    EXPECT_TRUE(block.IsLaunched());
    EXPECT_EQ(block.GetCurrentMinigame(), minigame);
    EXPECT_EQ(block.GetCurrentMinigameIndex(), step.index);
    EXPECT_EQ(block.IsLast(), step.last) << step.index;
    minigame = block.GetNextMinigame(MinigameLaunchingParams{});
    // A null successor is turned into an empty string, so one comparison serves the middle of the
    // walk and its end.
    EXPECT_EQ(minigame != nullptr ? minigame->name() : "", step.next) << step.index;
  }

  MinigamesBlockConfig& single = Load<MinigamesBlockConfig>("blocks/Single");
  EXPECT_FALSE(single.GiveRewardAfterCompletion());
  EXPECT_FALSE(single.LaunchNextMinigameAfterCompletion()) << "back to the menu by default";
  ASSERT_NE(single.InfoConfig(), nullptr);
  EXPECT_TRUE(single.InfoConfig()->ReturnToMainMenu()) << "the main menu by default";
  EXPECT_EQ(single.InfoConfig()->LoadingScreenType(), UI::Loading::LoadingScreenType::Default);
  // The index becomes 0, and 0 + 1 equals the count of 1, so the block is at its end at once.
  single.LaunchMinigame(single.GetFirstMinigame(MinigameLaunchingParams{}));
  EXPECT_TRUE(single.IsLast()) << "last as soon as its one minigame is launched";
  EXPECT_EQ(single.GetNextMinigame(MinigameLaunchingParams{}), nullptr);

  MinigamesBlockConfig& empty = Load<MinigamesBlockConfig>("blocks/Empty");
  EXPECT_FALSE(empty.CheckMinigamesCount());
  EXPECT_EQ(empty.GetFirstMinigame(MinigameLaunchingParams{}), nullptr);
  // Launching null is allowed: it clears the current minigame and initializes nothing. This is
  // what a caller gets by passing on the first minigame of an empty block.
  empty.LaunchMinigame(nullptr);
  EXPECT_FALSE(empty.IsLaunched());
}

// Compares a random minigame's answers before and after launches. It is loaded both directly and
// through the block, and the test relies on the two being one object, so that a pick made by the
// block shows in the reference held here.
TEST_F(MinigameConfigsTest, ARandomMinigameIsThePickedOneOnceABlockLaunchesIt) {
  WriteMinigames();
  Config("blocks/CatchBlock", "TuffinWickley.Configs.Minigames.MinigamesBlockConfig",
         R"({"minigames": [{"$asset": "minigames/Catching"}]})");
  auto& random = Load<Minigames::RandomMinigameConfig>("minigames/Catching");
  EXPECT_EQ(random.ToString(), "Catching") << "its own name before a pick";
  // With no pick yet the getters fall back to Catching's own values: one level, and no info.
  ASSERT_EQ(random.LevelsReferences().size(), 1u);
  EXPECT_EQ(random.LevelsReferences()[0].address(), "levels/Own");
  EXPECT_EQ(random.MinigameInfoConfig(), nullptr);

  auto& block = Load<MinigamesBlockConfig>("blocks/CatchBlock");
  Names picked;
  // If the picks are even and independent, the chance that 64 of them miss one of the two
  // minigames is 2 in 2^64, so the checks after the loop can ask for both.
  for (int launch = 0; launch < 64; ++launch) {
    block.LaunchMinigame(block.GetFirstMinigame(MinigameLaunchingParams{}));
    picked.push_back(block.GetCurrentMinigame()->ToString());
    // Asserted before use, since the next line reads the pick's name.
    ASSERT_NE(random.CurrentMinigameConfig(), nullptr);
    EXPECT_EQ(picked.back(), random.CurrentMinigameConfig()->name());
    if (picked.back() == "Bubbles") {
      ASSERT_EQ(random.LevelsReferences().size(), 1u);
      EXPECT_EQ(random.LevelsReferences()[0].address(), "levels/Bubbles1");
      ASSERT_NE(random.MinigameInfoConfig(), nullptr);
      EXPECT_EQ(random.MinigameInfoConfig()->SceneReference().address(), "scenes/Bubbles");
    } else {
      EXPECT_EQ(picked.back(), "Balloons");
      // Balloons has no levels, and the empty list is the answer. Getting levels/Own instead would
      // mean falling back on an empty list, when just a missing pick should cause that.
      EXPECT_TRUE(random.LevelsReferences().empty());
    }
    EXPECT_FALSE(random.RandomLevel()) << "its own flag, not the picked one's";
  }
  EXPECT_NE(std::find(picked.begin(), picked.end(), "Bubbles"), picked.end());
  EXPECT_NE(std::find(picked.begin(), picked.end(), "Balloons"), picked.end());

  auto& nothing = Load<Minigames::RandomMinigameConfig>("minigames/Nothing");
  // Initialized directly, without a block, to show that an empty list leaves no pick and the name
  // stays its own.
  nothing.Initialize();
  EXPECT_EQ(nothing.ToString(), "Nothing") << "an empty list picks none";

  // A plain minigame answers for itself without any launch, and its info leads to the tutorial
  // config.
  auto& trace = Load<MinigameConfig>("minigames/Trace");
  EXPECT_EQ(trace.ToString(), "Trace");
  ASSERT_NE(trace.MinigameInfoConfig(), nullptr);
  ASSERT_NE(trace.MinigameInfoConfig()->TutorialConfig(), nullptr);
  EXPECT_EQ(trace.MinigameInfoConfig()->TutorialConfig()->ID(), "trace");
}

// Covers a collectible with a picture, one without an info, an empty one, and collections with and
// without members.
TEST_F(MinigameConfigsTest, CollectiblesKnowTheirContinentTheirPictureAndWhetherTheyAreEmpty) {
  Sheet("stickers", {"lion"});
  Config("collectibles/info/LionInfo", "TuffinWickley.Configs.Collectibles.CollectibleInfoConfig",
         R"({"spriteInfo": {"sprite": {"$asset": "pictures/stickers#lion"}, "isFlipped": true},
             "audioID": "lion"})");
  // Enums are written as numbers: type 2 reads as Animal and continentType 1 as Africa.
  Config("collectibles/Lion", "TuffinWickley.Configs.Collectibles.CollectibleConfig",
         R"({"type": 2, "continentType": 1,
             "infoReference": {"$asset": "collectibles/info/LionInfo"}})");
  Config("collectibles/Pyramids", "TuffinWickley.Configs.Collectibles.CollectibleConfig",
         R"({"type": 1, "continentType": 1})");
  Config("collectibles/Empty", "TuffinWickley.Configs.Collectibles.EmptyCollectibleConfig",
         R"({"continentType": 2})");
  Config("collections/Africa", "TuffinWickley.Configs.Collectibles.CollectiblesCollectionConfig",
         R"({"_collectibleConfigs": [{"$asset": "collectibles/Pyramids"},
                                     {"$asset": "collectibles/Lion"}]})");
  Config("collections/None", "TuffinWickley.Configs.Collectibles.CollectiblesCollectionConfig",
         "{}");

  const auto& lion = Load<Collectibles::CollectibleConfig>("collectibles/Lion");
  EXPECT_EQ(lion.GetId(), "Lion");
  EXPECT_EQ(lion.ToString(), "Lion");
  EXPECT_EQ(lion.Type(), Controllers::Collections::CollectibleType::Animal);
  EXPECT_FALSE(lion.IsEmpty());
  EXPECT_TRUE(Load<Collectibles::EmptyCollectibleConfig>("collectibles/Empty").IsEmpty());
  EXPECT_FALSE(Load<Collectibles::CollectibleConfig>("collectibles/Pyramids").IsEmpty());

  // The collectible holds a reference, not the info itself, so the info is loaded separately by
  // its address.
  const auto& info = Load<Collectibles::CollectibleInfoConfig>(lion.InfoReference().address());
  // Content filled the sprite and left skeletalInfo out, so the sprite is in use and the skeleton
  // is not, though its default animation name can still be read.
  EXPECT_TRUE(info.UsingSprite());
  EXPECT_TRUE(info.SpriteInfo().isFlipped);
  EXPECT_FALSE(info.UsingSkeletal());
  EXPECT_EQ(info.SkeletalInfo().idleAnimationName, "idle") << "the default idle animation";
  EXPECT_EQ(info.AudioID(), "lion");

  // The collection's content names no continent; Africa comes from its collectibles, both of which
  // have continentType 1.
  EXPECT_EQ(Load<Collectibles::CollectiblesCollectionConfig>("collections/Africa").CollectionType(),
            Controllers::Collections::ContinentType::Africa);
  EXPECT_EQ(Load<Collectibles::CollectiblesCollectionConfig>("collections/None").CollectionType(),
            Controllers::Collections::ContinentType::None)
      << "an empty collection has no continent";
}

// Checks the two litter queries, then the bin lookup inside and outside its range, and last a
// level without an info.
TEST_F(MinigameConfigsTest, AnEcologyLevelSortsItsLitterByKindInListOrder) {
  Sheet("litter", {"bottle", "can", "peel", "jar", "morph", "bin0", "bin1"});
  // The kinds are mixed on purpose: the morphs stand second and fifth and the glass first and
  // last, so a query that sorted or stopped early would fail. Indexes are out of order too, and
  // one morph has no sprite.
  Config("ecology/Info", "TuffinWickley.Configs.Info.Ecology.EcologyInfoConfig", R"({
      "_trashConfigList": [
        {"trashType": 1, "index": 0, "sprite": {"$asset": "pictures/litter#bottle"}},
        {"trashType": 6, "index": 2, "sprite": {"$asset": "pictures/litter#morph"}},
        {"trashType": 2, "index": 1, "sprite": {"$asset": "pictures/litter#can"}},
        {"trashType": 3, "index": 2, "sprite": {"$asset": "pictures/litter#peel"}},
        {"trashType": 6, "index": 0},
        {"trashType": 1, "index": 3, "sprite": {"$asset": "pictures/litter#jar"}}],
      "_trashCanSprites": [{"$asset": "pictures/litter#bin0"}, {"$asset": "pictures/litter#bin1"}]})");
  Config("levels/Forest1", "TuffinWickley.Configs.Tasks.EcologyLevelConfig",
         R"({"_ecologyInfoConfig": {"$asset": "ecology/Info"}})");
  Config("levels/Bare", "TuffinWickley.Configs.Tasks.EcologyLevelConfig", "{}");

  const auto& level = Load<Tasks::EcologyLevelConfig>("levels/Forest1");
  // Reduces each entry to its kind and index, which tells two entries of one kind apart and makes
  // order part of the comparison.
  const auto kinds = [](const std::vector<Tasks::TrashConfig>& list) {
    std::vector<std::pair<std::int32_t, std::int32_t>> seen;
    for (const Tasks::TrashConfig& trash : list) {
      seen.emplace_back(static_cast<std::int32_t>(trash.trashType), trash.index);
    }
    return seen;
  };
  using Seen = std::vector<std::pair<std::int32_t, std::int32_t>>;
  // Of the six entries, (6, 2) and (6, 0) drop out and four remain.
  EXPECT_EQ(kinds(level.GetOnlyTrashConfigs()), (Seen{{1, 0}, {2, 1}, {3, 2}, {1, 3}}))
      << "exactly the morphs go, the rest keep their order";
  // Index 2 comes before 0 because the list order counts, not the index.
  EXPECT_EQ(kinds(level.GetTrashConfigsWithType(Tasks::TrashType::Morph)), (Seen{{6, 2}, {6, 0}}));
  EXPECT_EQ(kinds(level.GetTrashConfigsWithType(Tasks::TrashType::Glass)), (Seen{{1, 0}, {1, 3}}));
  // A kind with no entries gives an empty list and is not an error.
  EXPECT_TRUE(level.GetTrashConfigsWithType(Tasks::TrashType::Paper).empty());
  ASSERT_NE(level.GetTrashCanSprite(1), nullptr);
  EXPECT_EQ(level.GetTrashCanSprite(1)->name(), "bin1");
  // This has to stand before the two failing lookups below, because they log errors themselves.
  EXPECT_FALSE(logs().Contains(engine::LogLevel::Error, ""));
  // There are two bins, so 2 is the first index past the end and -1 lies before the start.
  EXPECT_EQ(level.GetTrashCanSprite(2), nullptr);
  EXPECT_EQ(level.GetTrashCanSprite(-1), nullptr);
  EXPECT_TRUE(
      logs().Contains(engine::LogLevel::Error, "EcologyLevelConfig Forest1: no bin sprite 2"));

  // Without an info there is nothing to filter or look up: the list is empty and even index 0
  // gives null.
  const auto& bare = Load<Tasks::EcologyLevelConfig>("levels/Bare");
  EXPECT_TRUE(bare.GetOnlyTrashConfigs().empty());
  EXPECT_EQ(bare.GetTrashCanSprite(0), nullptr);
}

// Follows references through nested lists: a level to its collections and tasks, and topics and
// sections to their blocks.
TEST_F(MinigameConfigsTest, LevelsHoldTaskCollectionsAndTopicsGroupBlocks) {
  Config("tasks/A", "TuffinWickley.Configs.Tasks.LetterTaskConfig", R"({"letter": "A"})");
  Config("tasks/B", "TuffinWickley.Configs.Tasks.LetterTaskConfig", R"({"letter": "B"})");
  // The second collection is there but empty, so the level passes its own count check while that
  // collection fails its one.
  Config("levels/Letters1", "TuffinWickley.Configs.Levels.LevelConfig", R"({
      "tasksCollection": [{"_tasks": [{"$asset": "tasks/A"}, {"$asset": "tasks/B"}]},
                          {"_tasks": []}]})");
  Config("levels/Blank", "TuffinWickley.Configs.Levels.LevelConfig", "{}");
  Config("blocks/One", "TuffinWickley.Configs.Minigames.MinigamesBlockConfig", "{}");
  Config("topics/Letters", "TuffinWickley.Configs.Topics.TopicConfig",
         R"({"id": "letters", "minigamesBlocks": [{"$asset": "blocks/One"}]})");
  Config("topics/All", "TuffinWickley.Configs.Topics.TopicsCollectionConfig",
         R"({"_topics": [{"$asset": "topics/Letters"}]})");
  Config("blocks/Sections", "TuffinWickley.Configs.Minigames.MinigamesBlocksCollectionConfig",
         R"({"_minigamesBlocks": [{"$asset": "blocks/One"}]})");

  const auto& level = Load<Levels::LevelConfig>("levels/Letters1");
  ASSERT_TRUE(level.CheckCollectionsCount());
  ASSERT_EQ(level.TasksCollections().size(), 2u);
  EXPECT_TRUE(level.TasksCollections()[0].CheckTasksCount());
  EXPECT_FALSE(level.TasksCollections()[1].CheckTasksCount());
  // Tasks are held through a more general type, so the letter can be read after a cast to the
  // concrete one. Entry 1 is the second task, B.
  const auto* b =
      dynamic_cast<const Tasks::LetterTaskConfig*>(level.TasksCollections()[0].Tasks()[1].get());
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Letter(), "B");
  EXPECT_FALSE(Load<Levels::LevelConfig>("levels/Blank").CheckCollectionsCount());

  const auto& topics = Load<Topics::TopicsCollectionConfig>("topics/All");
  ASSERT_EQ(topics.Topics().size(), 1u);
  EXPECT_EQ(topics.Topics()[0]->GetId(), "letters");
  const auto& sections = Load<Minigames::MinigamesBlocksCollectionConfig>("blocks/Sections");
  ASSERT_EQ(sections.MinigamesBlocks().size(), 1u);
  // Compares addresses, not contents: a block reached through a topic and through the sections
  // must be the same object, so state kept in it is shared.
  EXPECT_EQ(topics.Topics()[0]->MinigamesBlocks()[0].get(), sections.MinigamesBlocks()[0].get());
}

}  // namespace
}  // namespace TuffinWickley::Configs
