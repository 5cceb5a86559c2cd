#pragma once

// The languages a game speaks and its terms in each of them: the texts, and the names of the
// per-language objects (a picture, a material) that the table references.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace engine {

struct LanguageInfo {
  std::string name;  // "English"
  std::string code;  // "en"

  bool operator==(const LanguageInfo&) const = default;
};

class LanguageTable : public Object {
 public:
  LanguageTable() = default;

  std::string_view typeName() const override { return "LanguageTable"; }

  // A language already listed (by name or code) is refused; false then.
  bool AddLanguage(LanguageInfo language);
  const std::vector<LanguageInfo>& languages() const { return _languages; }
  const LanguageInfo* FindLanguage(std::string_view name) const;
  const LanguageInfo* FindLanguageByCode(std::string_view code) const;

  // The term's text in a language; an empty text is no translation. False for a code the
  // table does not list.
  bool SetTerm(std::string_view term, std::string_view code, std::string text);
  // nullopt when the term has no text in that language.
  std::optional<std::string_view> Find(std::string_view term, std::string_view code) const;
  std::size_t termCount() const { return _terms.size(); }
  // Every term the table holds, in byte order (tools that walk the whole table).
  std::vector<std::string_view> Terms() const;

  // Objects whose names translations give (per-language pictures, materials).
  void AddObject(Object& object);
  Object* FindObject(std::string_view name) const;

  // Reads a table from `languages.json` and `terms.csv` in `folder` (see LanguageTableReader);
  // nullptr, logged, when either cannot be read or is refused.
  static std::unique_ptr<LanguageTable> Load(const std::filesystem::path& folder);

 private:
  std::vector<LanguageInfo> _languages;
  std::unordered_map<std::string, std::vector<std::string>> _terms;  // by language index
  std::vector<Ref<Object>> _objects;
};

}  // namespace engine
