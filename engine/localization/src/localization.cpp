/*
 * Works on one state object in the engine context: the tables in the order they were added, the
 * name of the set language and the enabled labels. The current language is worked out from the
 * tables on each call, so adding or removing a table can change it, though neither refreshes the
 * labels. Translation asks the tables in order, by language code, and takes the first text found.
 * SetLanguage stores the name and, if the language really changed, runs LocalizeAll, which updates
 * the labels before it raises onLocalize.
 */
#include "engine/localization/localization.h"

#include <algorithm>

#include "engine/core/engine_context.h"
#include "engine/localization/localized_label.h"
#include "engine/log/log.h"
#include "engine/text/right_to_left.h"
#include "localization_state.h"

namespace engine {

namespace detail {

LocalizationState& Localization() { return EngineContext::Required().Get<LocalizationState>(); }

// Gives null when there is no current context or it holds no localization state, so labels can use
// it while being disabled or destroyed without an engine.
LocalizationState* FindLocalization() noexcept {
  EngineContext* context = EngineContext::Current();
  return context != nullptr ? context->Find<LocalizationState>() : nullptr;
}

}  // namespace detail

namespace {

// The current language: the one set, while a table still lists it, else the first listed.
const LanguageInfo* Current(detail::LocalizationState& state) {
  // If table A lists English, table B lists English and Russian, and Russian is set, A only
  // provides the fallback and B returns Russian. The result points into a table's language list,
  // so use it before the tables change.
  const LanguageInfo* first = nullptr;
  for (const Ref<LanguageTable>& table : state.tables) {
    if (!table) continue;
    if (const LanguageInfo* set = table->FindLanguage(state.language)) return set;
    if (first == nullptr && !table->languages().empty()) first = &table->languages().front();
  }
  return first;
}

}  // namespace

void Localization::AddTable(LanguageTable& table) {
  detail::LocalizationState& state = detail::Localization();
  const Ref<LanguageTable> ref(&table);
  if (std::find(state.tables.begin(), state.tables.end(), ref) == state.tables.end()) {
    state.tables.push_back(ref);
  }
}

void Localization::RemoveTable(LanguageTable& table) {
  detail::LocalizationState& state = detail::Localization();
  std::erase(state.tables, Ref<LanguageTable>(&table));
}

const LanguageTable* Localization::contentTable() {
  return detail::Localization().contentTable.get();
}

std::vector<LanguageInfo> Localization::languages() {
  std::vector<LanguageInfo> all;
  for (const Ref<LanguageTable>& table : detail::Localization().tables) {
    if (!table) continue;
    for (const LanguageInfo& language : table->languages()) {
      // Languages are matched by name alone: when two tables give English different codes, the
      // first table's entry is the one kept.
      const bool listed = std::any_of(all.begin(), all.end(), [&](const LanguageInfo& seen) {
        return seen.name == language.name;
      });
      if (!listed) all.push_back(language);
    }
  }
  return all;
}

std::string Localization::currentLanguage() {
  const LanguageInfo* current = Current(detail::Localization());
  return current != nullptr ? current->name : std::string();
}

std::string Localization::currentLanguageCode() {
  const LanguageInfo* current = Current(detail::Localization());
  return current != nullptr ? current->code : std::string();
}

bool Localization::SetLanguage(std::string_view name) {
  detail::LocalizationState& state = detail::Localization();
  const bool known =
      std::any_of(state.tables.begin(), state.tables.end(), [&](const Ref<LanguageTable>& table) {
        return table && table->FindLanguage(name) != nullptr;
      });
  if (!known) {
    Log::Warning("Localization: no language is named '" + std::string(name) +
                 "'; the language stays " + currentLanguage());
    return false;
  }
  // Compares with the language in effect, not with the stored name. If none is set and English is
  // listed first, setting English records the name but relocalizes nothing, as English was already
  // shown.
  const std::string before = currentLanguage();
  state.language = std::string(name);
  if (before != state.language) LocalizeAll(false);
  return true;
}

std::optional<std::string> Localization::Translate(std::string_view term,
                                                   const TranslateOptions& options) {
  detail::LocalizationState& state = detail::Localization();
  const LanguageInfo* current = Current(state);
  if (current == nullptr) return std::nullopt;
  for (const Ref<LanguageTable>& table : state.tables) {
    if (!table) continue;
    // Find gives nullopt for an empty text too, so a blank cell in one table lets a later table
    // supply the translation. The lookup is by code, so that table may use another name for the
    // language.
    if (const std::optional<std::string_view> text = table->Find(term, current->code)) {
      if (options.fixRightToLeft && IsRightToLeft(current->code)) {
        return FixRightToLeft(*text,
                              {options.maxRightToLeftLineLength, options.keepRightToLeftNumbers});
      }
      return std::string(*text);
    }
  }
  return std::nullopt;
}

bool Localization::IsRightToLeft(std::string_view code) {
  // Keeps what precedes the first separator: "ar-SA" gives "ar". Without a separator the whole
  // code is kept, so "ara" has three letters and is not matched.
  const std::string_view language = code.substr(0, code.find_first_of("-_"));
  if (language.size() != 2) return false;
  // Adding 32 turns an ASCII capital into its small letter: 'A' is 65 and 'a' is 97.
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  const std::string two{lower(language[0]), lower(language[1])};
  return two == "ar" || two == "he" || two == "fa" || two == "ur";
}

Object* Localization::FindObjectForTerm(std::string_view term) {
  TranslateOptions plain;
  // The translation serves as an object name here, so it must stay in its stored order to match.
  plain.fixRightToLeft = false;
  const std::optional<std::string> name = Translate(term, plain);
  if (!name) return nullptr;
  // Searches all the tables, so the object may belong to a different one from the table that gave
  // its name.
  for (const Ref<LanguageTable>& table : detail::Localization().tables) {
    if (!table) continue;
    if (Object* object = table->FindObject(*name)) return object;
  }
  return nullptr;
}

Event<>& Localization::onLocalize() { return detail::Localization().onLocalize; }

void Localization::LocalizeAll(bool force) {
  detail::LocalizationState& state = detail::Localization();
  state.labels.ForEach([force](LocalizedLabel* label) {
    // A label marked for destruction can still be in the list, so it is skipped here. Without
    // `force`, each label decides for itself whether anything changed.
    if (!label->isMarkedForDestroy()) label->Relocalize(force);
  });
  state.onLocalize.Invoke();
}

}  // namespace engine
