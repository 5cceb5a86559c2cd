#pragma once

// The current language and the translation of terms, over the language tables the game adds.
// Static facade over the engine's localization state (the module must be installed). Main
// thread only.
//
// The languages are those of the tables, the first table's first; until a language is set the
// current one is the first listed. Setting another language relocalizes every enabled
// LocalizedLabel and then raises onLocalize.
//
// A content folder brings its own table: opening one (Assets::OpenContent) reads
// `localization/languages.json` and `localization/terms.csv` of it, when that folder exists, and
// the table takes the place of the one the previous folder brought. A folder without one adds
// no language; a table that cannot be read is logged and adds none either.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event/event.h"
#include "engine/localization/language_table.h"

namespace engine {

struct TranslateOptions {
  // Right-to-left texts come in the order they are drawn in (see FixRightToLeft).
  bool fixRightToLeft = true;
  int maxRightToLeftLineLength = 0;
  bool keepRightToLeftNumbers = true;
};

class Localization {
 public:
  // The folder of a content folder that holds its language table.
  static constexpr std::string_view kContentTableFolder = "localization";

  // Tables are assets: the caller keeps them alive. A table added twice counts once.
  static void AddTable(LanguageTable& table);
  static void RemoveTable(LanguageTable& table);
  // The open content folder's table; null when it brought none.
  static const LanguageTable* contentTable();

  // Every language of the tables, in table order, each once.
  static std::vector<LanguageInfo> languages();
  // "" while there are no languages.
  static std::string currentLanguage();
  static std::string currentLanguageCode();
  // By name ("English"); false (logged) when no table has that language.
  static bool SetLanguage(std::string_view name);

  // The term in the current language from the first table that has it; nullopt when none has.
  static std::optional<std::string> Translate(std::string_view term,
                                              const TranslateOptions& options = {});
  // ar, he, fa and ur, with or without a region ("ar-SA"), in any case.
  static bool IsRightToLeft(std::string_view code);

  // The object whose name the term translates to, among the tables' objects, when it is a T.
  template <class T>
  static T* ObjectForTerm(std::string_view term) {
    return dynamic_cast<T*>(FindObjectForTerm(term));
  }

  static Event<>& onLocalize();
  // Relocalizes every enabled label (with `force`, also those already in this language), then
  // raises onLocalize.
  static void LocalizeAll(bool force = false);

 private:
  static Object* FindObjectForTerm(std::string_view term);
};

}  // namespace engine
