/*
 * Holds a term and looks its text up on every call instead of storing it, so the result follows
 * the current language; an empty term gives nullopt without a lookup.
 */
#include "engine/localization/localized_string.h"

#include "engine/localization/localization.h"
#include "engine/reflect/type_builder.h"

namespace engine {

void LocalizedString::Describe(TypeBuilder<LocalizedString>& b) {
  b.field("mTerm", &LocalizedString::mTerm);
}

std::optional<std::string> LocalizedString::ToString() const {
  if (mTerm.empty()) return std::nullopt;
  return Localization::Translate(mTerm);
}

}  // namespace engine
