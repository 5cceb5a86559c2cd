/*
 * Fills a term's translation, or the plain text, with the arguments.
 */
#include "framework/services/components/localization/localized_format.h"

#include "engine/text/composite_format.h"

namespace Zarn::Localization {

std::string LocalizedFormat::Format(std::span<const engine::FormatArg> args) const {
  const std::optional<std::string> translated = _localizedFormat.ToString();
  // An empty translation still wins; only an absent one falls back to _format.
  return engine::CompositeFormat(translated ? *translated : _format, args);
}

}  // namespace Zarn::Localization
