#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/localization/localized_string.h"
#include "engine/text/format_arg.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Zarn::Localization {

// The values a composite format fills its "{0}", "{1}" ... with.
using FormatArgs = std::vector<engine::FormatArg>;

// One step of a chain of formats: a format text that is itself a term, with a plain text to
// fall back on while the term has no translation.
struct LocalizedFormat {
  static constexpr std::string_view kTypeName = "Zarn.Localization.LocalizedFormat";
  static void Describe(engine::TypeBuilder<LocalizedFormat>& b);

  // The translation of the term (or else the plain text) filled with `args`. A placeholder
  // beyond the arguments throws engine::FormatError.
  std::string Format(std::span<const engine::FormatArg> args) const;

  std::string _format;
  engine::LocalizedString _localizedFormat;
};

}  // namespace Zarn::Localization
