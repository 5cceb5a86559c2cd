#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

template <class T>
class TypeBuilder;

// A term, kept in content; as text it is the term's translation in the current language.
struct LocalizedString {
  static constexpr std::string_view kTypeName = "Engine.LocalizedString";
  static void Describe(TypeBuilder<LocalizedString>& b);

  LocalizedString() = default;
  explicit LocalizedString(std::string term) : mTerm(std::move(term)) {}

  // nullopt when it names no term or the term has no translation in the current language.
  std::optional<std::string> ToString() const;

  std::string mTerm;
};

}  // namespace engine
