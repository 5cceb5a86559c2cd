/*
 * Stores each term as a row of texts, where a language's position in the language list is also its
 * slot in the row. Adding a language widens the existing rows and setting a term sizes its row to
 * the list, which is what lets a lookup index a row without a bounds check. Load builds a table
 * from two files, languages first because the terms are checked against them, and gives back no
 * table if either fails.
 */
#include "engine/localization/language_table.h"

#include <algorithm>
#include <exception>

#include "engine/localization/language_table_reader.h"
#include "engine/log/log.h"
#include "engine/platform/file.h"

namespace engine {

bool LanguageTable::AddLanguage(LanguageInfo language) {
  if (FindLanguage(language.name) != nullptr || FindLanguageByCode(language.code) != nullptr) {
    return false;
  }
  _languages.push_back(std::move(language));
  // Going from one language to two grows each row from 1 slot to 2; the new slot is empty, which
  // Find reports as no translation.
  for (auto& [term, texts] : _terms) texts.resize(_languages.size());
  return true;
}

const LanguageInfo* LanguageTable::FindLanguage(std::string_view name) const {
  for (const LanguageInfo& language : _languages) {
    if (language.name == name) return &language;
  }
  return nullptr;
}

const LanguageInfo* LanguageTable::FindLanguageByCode(std::string_view code) const {
  for (const LanguageInfo& language : _languages) {
    if (language.code == code) return &language;
  }
  return nullptr;
}

bool LanguageTable::SetTerm(std::string_view term, std::string_view code, std::string text) {
  const LanguageInfo* language = FindLanguageByCode(code);
  if (language == nullptr) return false;
  // The lookup returns a pointer into _languages, so its distance from the first element is the
  // index: the third language gives 2.
  const auto index = static_cast<std::size_t>(language - _languages.data());
  // This creates the row when the term is new, so a term set with an empty text still counts in
  // termCount() and Terms().
  std::vector<std::string>& texts = _terms[std::string(term)];
  texts.resize(_languages.size());
  texts[index] = std::move(text);
  return true;
}

std::optional<std::string_view> LanguageTable::Find(std::string_view term,
                                                    std::string_view code) const {
  const LanguageInfo* language = FindLanguageByCode(code);
  if (language == nullptr) return std::nullopt;
  const auto found = _terms.find(std::string(term));
  if (found == _terms.end()) return std::nullopt;
  const std::string& text = found->second[static_cast<std::size_t>(language - _languages.data())];
  if (text.empty()) return std::nullopt;
  // The view points at the table's own string: copy it before changing the terms or languages.
  return std::string_view(text);
}

std::vector<std::string_view> LanguageTable::Terms() const {
  std::vector<std::string_view> terms;
  terms.reserve(_terms.size());
  for (const auto& [term, texts] : _terms) terms.emplace_back(term);
  // The hash map has no useful order, so the sort is what gives callers a repeatable one. The
  // views point at the map's keys.
  std::sort(terms.begin(), terms.end());
  return terms;
}

void LanguageTable::AddObject(Object& object) { _objects.emplace_back(&object); }

Object* LanguageTable::FindObject(std::string_view name) const {
  for (const Ref<Object>& object : _objects) {
    if (object && object->name() == name) return object.get();
  }
  return nullptr;
}

std::unique_ptr<LanguageTable> LanguageTable::Load(const std::filesystem::path& folder) {
  const std::filesystem::path languagesPath = folder / "languages.json";
  const std::filesystem::path termsPath = folder / "terms.csv";
  std::string languagesText;
  std::string termsText;
  try {
    FileReadOptions options;
    options.maxBytes = LanguageTableReader::kMaxLanguagesBytes;
    languagesText = File::ReadAllText(languagesPath, options);
    options.maxBytes = LanguageTableReader::kMaxTermsBytes;
    termsText = File::ReadAllText(termsPath, options);
  } catch (const std::exception& error) {
    Log::Error("Language table in " + folder.string() + " cannot be read: " + error.what());
    return nullptr;
  }
  const std::optional<std::vector<LanguageInfo>> languages =
      LanguageTableReader::ParseLanguages(languagesText, languagesPath.string());
  if (!languages) return nullptr;
  auto table = std::make_unique<LanguageTable>();
  table->SetName(folder.filename().string());
  // The result of AddLanguage can be ignored, as ParseLanguages has already refused repeated names
  // and codes.
  for (const LanguageInfo& language : *languages) table->AddLanguage(language);
  if (!LanguageTableReader::ReadTerms(termsText, termsPath.string(), *table)) return nullptr;
  return table;
}

}  // namespace engine
