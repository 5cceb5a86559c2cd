// The localization controller over a content folder's language table.

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/event/delegate.h"
#include "engine/core/object_store.h"
#include "engine/di/container.h"
#include "engine/di/scopes.h"
#include "engine/localization/language_table.h"
#include "engine/localization/localization.h"
#include "shell/localization/localization_controller.h"
#include "shell/testing/project_content.h"
#include "shell/testing/shell_test_engine.h"

namespace TuffinWickley::Controllers {
namespace {

// Each test gets a fresh engine from the base fixture, so the minigames' language taken in one
// test does not reach the next.
class LocalizationControllerTest : public Shell::testing::ShellTestEngine {
 protected:
  // Opens a project context over English, Russian and Arabic.
  LocalizationController& Start() {
    // The Arabic code is written "AR" to test that the right-to-left check ignores case, and its
    // term ends in 12 to test how numbers are treated.
    Shell::testing::ProjectContent().WriteTo(content);
    content
        .File("localization/languages.json",
              R"({"languages": [{"name": "English", "code": "en"},)"
              R"( {"name": "Русский", "code": "ru"}, {"name": "العربية", "code": "AR"}]})")
        .File("localization/terms.csv", "Key,en,ru,AR\nhello,Hello,Привет,مرحبا 12\n");
    // An ASSERT cannot be used here, because it returns without a value and this function returns
    // a reference.
    EXPECT_TRUE(content.Open());
    // The controller comes already initialized: the first test counts language changes before it
    // calls Initialize itself.
    return engine::Injection::ProjectContainer().Resolve<LocalizationController>();
  }

  engine::testing::ContentFolder content;
};

TEST_F(LocalizationControllerTest, TheControllerAnswersForTheCurrentLanguageAndRaisesOnLocalize) {
  LocalizationController& controller = Start();
  int localized = 0;
  // Counts the raises of the controller's own event, not the engine's, so it also tests the
  // forwarding.
  controller.OnLocalize += engine::Lambda([&localized] { ++localized; });

  EXPECT_EQ(LocalizationController::GetCurrentLanguage(), "English");
  EXPECT_EQ(LocalizationController::GetCurrentLanguageCode(), "en");
  EXPECT_TRUE(LocalizationController::IsUsingEnglishLanguage());
  EXPECT_FALSE(LocalizationController::IsRTL());
  // Asking for the right-to-left fix leaves a left-to-right term as it is.
  EXPECT_EQ(LocalizationController::GetTermTranslation("hello", true), "Hello");
  // A missing term gives nullopt, not an empty text or the key.
  EXPECT_EQ(LocalizationController::GetTermTranslation("missing", true), std::nullopt);

  LocalizationController::SetLanguage("Русский");
  EXPECT_EQ(localized, 1) << "the engine's localize event, raised again";
  EXPECT_EQ(LocalizationController::GetCurrentLanguageCode(), "ru");
  EXPECT_FALSE(LocalizationController::IsUsingEnglishLanguage());
  EXPECT_EQ(LocalizationController::GetTermTranslation("hello", false), "Привет");

  LocalizationController::SetLanguage("العربية");
  EXPECT_EQ(localized, 2);
  EXPECT_TRUE(LocalizationController::IsRTL()) << "the code in any case";
  // The same term is fetched with and without the fix, so the two results differ only by what the
  // fix does.
  const std::optional<std::string> asWritten =
      LocalizationController::GetTermTranslation("hello", false);
  const std::optional<std::string> forDrawing =
      LocalizationController::GetTermTranslation("hello", true);
  EXPECT_EQ(asWritten, "مرحبا 12");
  ASSERT_TRUE(forDrawing.has_value());
  // Compared only for being different, so the test does not depend on the exact drawing order.
  EXPECT_NE(*forDrawing, *asWritten) << "right-to-left text comes in drawing order";
  EXPECT_NE(forDrawing->find("12"), std::string::npos) << "numbers are kept as written";

  // A refused name must change nothing: the code stays "AR" and the count stays at 2, so no event
  // was raised.
  LocalizationController::SetLanguage("Klingon");
  EXPECT_EQ(LocalizationController::GetCurrentLanguageCode(), "AR") << "an unknown name is refused";
  EXPECT_TRUE(logs().Contains(engine::LogLevel::Warning, "no language is named 'Klingon'"));
  EXPECT_EQ(localized, 2);

  // The controller is already subscribed. A second subscription would raise OnLocalize twice for
  // the next change and bring the count to 4 instead of 3.
  controller.Initialize();
  LocalizationController::SetLanguage("English");
  EXPECT_EQ(localized, 3) << "initializing again subscribes once";
}

TEST_F(LocalizationControllerTest, TheMinigamesLanguageIsTakenOncePerRun) {
  // The returned controller is not needed, since the calls below are static.
  Start();
  // Reading the name does not take it; only IsEnglishMinigamesLanguage does.
  EXPECT_EQ(LocalizationController::MinigamesLanguage(), "");
  EXPECT_TRUE(LocalizationController::IsEnglishMinigamesLanguage());
  LocalizationController::SetLanguage("Русский");
  // The current language is Russian by now, so a fresh look would answer false.
  EXPECT_TRUE(LocalizationController::IsEnglishMinigamesLanguage()) << "kept from the first call";
  EXPECT_EQ(LocalizationController::MinigamesLanguage(), "English");

  // Called by hand to replace the engine in the middle of the test, and with it the state that
  // holds the name.
  TearDown();
  SetUp();
  // Russian stands first in this folder, so it is current when the minigames' language is taken.
  engine::testing::ContentFolder russianFirst;
  russianFirst
      .File("localization/languages.json",
            R"({"languages": [{"name": "Русский", "code": "ru"}, {"name": "English", "code": "en"}]})")
      .File("localization/terms.csv", "Key,ru,en\n");
  ASSERT_TRUE(russianFirst.Open());
  EXPECT_EQ(LocalizationController::MinigamesLanguage(), "") << "a new engine starts a new run";
  EXPECT_FALSE(LocalizationController::IsEnglishMinigamesLanguage());
  LocalizationController::SetLanguage("English");
  // The mirror of the first half: Russian was kept, so switching to English does not turn the
  // answer to true.
  EXPECT_FALSE(LocalizationController::IsEnglishMinigamesLanguage());
}

TEST_F(LocalizationControllerTest, WhileThereIsNoLanguageTheMinigamesLanguageIsAskedForAgain) {
  // With no files there is no language table, and the current language is "".
  engine::testing::ContentFolder empty;
  ASSERT_TRUE(empty.Open());
  // "" is not "English", so the answer is false, but nothing is kept.
  EXPECT_FALSE(LocalizationController::IsEnglishMinigamesLanguage());
  EXPECT_EQ(LocalizationController::MinigamesLanguage(), "");

  // Adding a table during the run makes English current, so the next call finds a name and keeps
  // it. Had the empty name been stored as the answer, that call would still be false.
  auto& table = engine::ObjectStore::Create<engine::LanguageTable>();
  table.AddLanguage({"English", "en"});
  engine::Localization::AddTable(table);
  EXPECT_TRUE(LocalizationController::IsEnglishMinigamesLanguage());
  EXPECT_EQ(LocalizationController::MinigamesLanguage(), "English");
}

}  // namespace
}  // namespace TuffinWickley::Controllers
