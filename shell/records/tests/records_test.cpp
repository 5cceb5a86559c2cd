// The records as stored text: what reads as a text that is not set, and what a list element
// takes for a key it lacks. (The written form is pinned through the saves controller's files.)

#include <string>

#include <gtest/gtest.h>

#include "engine/log/log_capture.h"
#include "engine/serialize/json_utility.h"
#include "shell/records/main_data.h"
#include "shell/records/progress_data.h"
#include "shell/records/settings_data.h"

namespace TuffinWickley::Configs::Saves {
namespace {

using engine::JsonUtility;
using engine::LogCapture;
using engine::LogLevel;

TEST(Records, NullTheEmptyTextAndAnAbsentKeyAllReadAsATextThatIsNotSet) {
  for (const char* stored :
       {R"({"firstLaunchDate":null,"age":null})", R"({"firstLaunchDate":"","age":""})", "{}"}) {
    SCOPED_TRACE(stored);
    LogCapture log;
    // Both records read the same text, so each also meets a key that belongs to the other; the
    // empty log at the end shows that such a key passes without a message.
    const auto main = JsonUtility::FromJson<Main::MainData>(stored);
    const auto settings = JsonUtility::FromJson<Settings::SettingsData>(stored);
    EXPECT_EQ(main.firstLaunchDate, "");
    EXPECT_EQ(settings.age, "");
    // Whichever form was read, the text is written back as "", not as null or a missing key, and
    // `enableSounds` keeps its default of true.
    EXPECT_EQ(JsonUtility::ToJson(settings), R"({"enableSounds":true,"age":""})");
    EXPECT_EQ(log.Records().size(), 0u);
  }
}

TEST(Records, AListElementLackingAKeyTakesTheValueOfANewEntry) {
  LogCapture log;
  // The two minigame entries lack opposite keys: the first has no count and gets 1, the second has
  // no id and gets the empty text while its count of 4 is read.
  const auto progress = JsonUtility::FromJson<Progress::ProgressData>(
      R"({"minigamesData":[{"id":"LetterFind"},{"completionCount":4}],)"
      R"("customMinigamesData":[{"id":"PuzzleSettings"}],"collectiblesData":[{"id":"Lion"}]})");
  ASSERT_EQ(progress.minigamesData.size(), 2u);
  EXPECT_EQ(progress.minigamesData[0].id, "LetterFind");
  EXPECT_EQ(progress.minigamesData[0].completionCount, 1) << "the entry is made by a completion";
  EXPECT_EQ(progress.minigamesData[1].id, "");
  EXPECT_EQ(progress.minigamesData[1].completionCount, 4);
  ASSERT_EQ(progress.customMinigamesData.size(), 1u);
  EXPECT_EQ(progress.customMinigamesData[0].parameters, "");
  ASSERT_EQ(progress.collectiblesData.size(), 1u);
  // An absent enumeration key gives `None`, not the first continent.
  EXPECT_EQ(progress.collectiblesData[0].continentType,
            Controllers::Collections::ContinentType::None);
  EXPECT_FALSE(progress.collectiblesData[0].isAttached);
  EXPECT_TRUE(progress.emptyCollectibleReceived) << "absent keys of the record keep theirs";
  // A missing key is an ordinary case, so it must leave no message at all.
  EXPECT_EQ(log.Records().size(), 0u);
}

}  // namespace
}  // namespace TuffinWickley::Configs::Saves
