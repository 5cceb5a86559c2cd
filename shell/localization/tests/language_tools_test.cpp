// The scene tools that follow the language and the month: objects shown for listed languages,
// an object placed among its siblings by language, objects shown in certain months.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/system_clock.h"
#include "engine/core/transform.h"
#include "engine/runtime/date_time.h"
#include "engine/scene/scene_manager.h"
#include "shell/localization/localization_controller.h"
#include "shell/localization/month_activator.h"
#include "shell/testing/project_content.h"
#include "shell/testing/shell_test_engine.h"

namespace TuffinWickley::Tools {
namespace {

using Controllers::LocalizationController;

// Shared by the language and the month activator tests: each test writes its scene as JSON, loads
// it and reads the result from the objects by name.
class LanguageToolsTest : public Shell::testing::ShellTestEngine {
 protected:
  // Opens a project context over English and Russian and loads a scene of `objects` (JSON).
  void LoadScene(const std::string& objects) {
    // The project's own files go in before the test's, and everything must be written before Open
    // reads the folder.
    Shell::testing::ProjectContent().WriteTo(content);
    content
        .File("localization/languages.json",
              R"({"languages": [{"name": "English", "code": "en"}, {"name": "Русский", "code": "ru"}]})")
        .File("localization/terms.csv", "Key,en,ru\n")
        .File("scenes/Tools.scene.json", R"({"objects": )" + objects + "}");
    // A failure here leaves only this helper, not the test that called it.
    ASSERT_TRUE(content.Open());
    engine::SceneManager::LoadScene("scenes/Tools.scene.json");
    Step();
  }

  // Reads the object's own flag, which is the one the activators set, whatever the state of its
  // parents. The name must exist in the scene.
  static bool Shown(const char* name) { return FindObject(name)->activeSelf(); }

  // The names of the children of `parent`, in sibling order, each with its sibling index.
  static std::vector<std::string> Children(const char* parent) {
    std::vector<std::string> names;
    const engine::Transform& transform = FindObject(parent)->transform();
    for (std::size_t i = 0; i < transform.childCount(); ++i) {
      const engine::Transform& child = transform.GetChild(i);
      // Checked for each child, so every use of this helper also proves that the indices run from
      // 0 without gaps.
      EXPECT_EQ(child.GetSiblingIndex(), i);
      names.push_back(child.sceneObject().name());
    }
    return names;
  }

  // A member, so the folder lives as long as the test that loads from it.
  engine::testing::ContentFolder content;
};

// Builds the JSON of one object with an activator. `languages` is pasted in unquoted and must
// itself be a JSON array: `["en"]` gives `"_languages": ["en"]`.
std::string Activator(const char* name, const char* languages, bool updateOnLocalize = true) {
  return std::string(R"({"name": ")") + name +
         R"(", "components": [{"type": "TuffinWickley.Tools.LanguageElementActivator", )"
         R"("fields": {"_languages": )" +
         languages + R"(, "_updateOnLocalize": )" + (updateOnLocalize ? "true" : "false") + "}}]}";
}

TEST_F(LanguageToolsTest, AnActivatorShowsItsObjectForTheLanguagesItListsByNameOrCode) {
  // English stands first in the language file and is current when the scene wakes. "Fixed" lists
  // only Russian and does not follow changes, so it should stay hidden throughout.
  LoadScene("[" + Activator("ByName", R"(["English"])") + ", " +
            Activator("ByCode", R"(["en"])") + ", " + Activator("Russian", R"(["ru", "fr"])") +
            ", " + Activator("WrongCase", R"(["EN", "english"])") + ", " +
            Activator("Fixed", R"(["ru"])", false) + "]");
  EXPECT_TRUE(Shown("ByName"));
  EXPECT_TRUE(Shown("ByCode"));
  EXPECT_FALSE(Shown("Russian"));
  EXPECT_FALSE(Shown("WrongCase")) << "names and codes match exactly";
  EXPECT_FALSE(Shown("Fixed"));

  // No Step follows, because the event runs the activators before SetLanguage returns.
  LocalizationController::SetLanguage("Русский");
  EXPECT_FALSE(Shown("ByName"));
  EXPECT_FALSE(Shown("ByCode"));
  EXPECT_TRUE(Shown("Russian")) << "an inactive object follows the language too";
  // Russian is current now, so a second look would have shown it.
  EXPECT_FALSE(Shown("Fixed")) << "it looks only when it wakes";
}

TEST_F(LanguageToolsTest, AnOrderPlacesItsObjectBehindTheSiblingOfTheLanguageAndReindexes) {
  // Three rows, one case each: Mover has entries for both languages, Stays only for one that is
  // not in the table, and Lost has a matching entry without a sibling. Mover's third entry repeats
  // "ru" with another sibling to show that the first one wins.
  LoadScene(R"([{"name": "Row", "children": [
    {"name": "Mover", "components": [{"type": "TuffinWickley.Tools.LanguageElementOrder",
      "fields": {"_languageOrders": [{"language": "RU", "placeAfter": {"$id": 1}},
                                     {"language": "en", "placeAfter": {"$id": 3}},
                                     {"language": "ru", "placeAfter": {"$id": 3}}]}}]},
    {"id": 1, "name": "A"}, {"id": 2, "name": "B"}, {"id": 3, "name": "C"}]},
    {"name": "Other", "children": [
    {"name": "Stays", "components": [{"type": "TuffinWickley.Tools.LanguageElementOrder",
      "fields": {"_languageOrders": [{"language": "fr", "placeAfter": {"$id": 4}}]}}]},
    {"id": 4, "name": "D"}]},
    {"name": "Third", "children": [
    {"name": "Lost", "components": [{"type": "TuffinWickley.Tools.LanguageElementOrder",
      "fields": {"_languageOrders": [{"language": "ru", "placeAfter": null},
                                     {"language": "ru", "placeAfter": {"$id": 5}}]}}]},
    {"id": 5, "name": "E"}]}])");
  // Mover starts in front; "en" is its second entry and names C, so it ends at index 3.
  EXPECT_EQ(Children("Row"), (std::vector<std::string>{"A", "B", "C", "Mover"}));
  EXPECT_EQ(Children("Other"), (std::vector<std::string>{"Stays", "D"})) << "no entry matches";

  LocalizationController::SetLanguage("Русский");
  // The first entry, "RU", is lowered to "ru" and names A. Had the third been taken, Mover would
  // still stand behind C.
  EXPECT_EQ(Children("Row"), (std::vector<std::string>{"A", "Mover", "B", "C"}))
      << "the first entry whose language, in lower case, is the code";
  EXPECT_EQ(Children("Other"), (std::vector<std::string>{"Stays", "D"}));
  // Taking Lost's second entry would have given E, Lost.
  EXPECT_EQ(Children("Third"), (std::vector<std::string>{"Lost", "E"}))
      << "the matching entry names no sibling: nothing moves, later entries are not taken";
  // The message quotes the entry as content wrote it and names the object, so the broken entry can
  // be found.
  EXPECT_TRUE(logs().Contains(
      engine::LogLevel::Error,
      "LanguageElementOrder on 'Lost': the entry for 'ru' names no sibling to follow"));
}

// Contains reads nothing but the two bounds, so this test runs without an engine.
TEST(MonthSceneObjectTest, ARangeHoldsItsMonthsAndWrapsOverTheTurnOfTheYear) {
  struct Case {
    int from, to;
    std::vector<int> shown;
  };
  // Only 3 to 5 and 1 to 12 take the plain comparison; the others wrap. Equal bounds, 5 to 5, join
  // 5 to 12 with 1 to 5 and cover the year, while 6 to 4 leaves out May alone.
  const Case cases[] = {
      {3, 5, {3, 4, 5}},
      {12, 2, {1, 2, 12}},
      {11, 1, {1, 11, 12}},
      {5, 5, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
      {1, 12, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
      {6, 4, {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12}},
  };
  for (const Case& c : cases) {
    MonthSceneObject range;
    range.fromMonth = c.from;
    range.toMonth = c.to;
    std::vector<int> shown;
    // All twelve months are tried, so a month shown wrongly fails the case as surely as a missing
    // one.
    for (int month = 1; month <= 12; ++month) {
      if (range.Contains(month)) shown.push_back(month);
    }
    EXPECT_EQ(shown, c.shown) << c.from << " to " << c.to;
  }
}

TEST_F(LanguageToolsTest, AMonthActivatorShowsItsTargetsByTheLocalDateWhenItWakes) {
  // Set before the scene loads, since the activator reads the clock only when it wakes. The last
  // minute of December falls in the range from 12 to 2, which wraps.
  engine::SystemClock::SetForTests([] { return engine::DateTime(2024, 12, 31, 23, 59); });
  // Winter starts inactive and Summer active, so both flags have to change for the test to pass.
  // The third entry has no target and must be passed over.
  LoadScene(R"([{"name": "Calendar", "components": [{"type": "TuffinWickley.Tools.MonthActivator",
      "fields": {"_monthTargets": [{"fromMonth": 12, "toMonth": 2, "target": {"$id": 1}},
                                   {"fromMonth": 3, "toMonth": 11, "target": {"$id": 2}},
                                   {"fromMonth": 1, "toMonth": 1, "target": null}]}}],
    "children": [{"id": 1, "name": "Winter", "active": false}, {"id": 2, "name": "Summer"}]}])");
  EXPECT_TRUE(Shown("Winter"));
  EXPECT_FALSE(Shown("Summer"));

  // In March a second look would hide Winter and show Summer.
  engine::SystemClock::SetForTests([] { return engine::DateTime(2025, 3, 1); });
  Step();
  EXPECT_TRUE(Shown("Winter")) << "it does not look again";
}

}  // namespace
}  // namespace TuffinWickley::Tools
