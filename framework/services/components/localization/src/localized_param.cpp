/*
 * Holds a term or a plain format and builds the text on each ToString call, so the result follows
 * the current translation.
 */
#include "framework/services/components/localization/localized_param.h"

#include "engine/text/composite_format.h"

namespace Zarn::Localization {

void LocalizedParam::Set(engine::LocalizedString localizedFormat, std::optional<FormatArgs> args) {
  _localizedFormat = std::move(localizedFormat);
  // Otherwise an earlier plain text would show whenever the new term has no translation.
  _format.clear();
  _params = std::move(args);
}

void LocalizedParam::Set(std::string format, std::optional<FormatArgs> args) {
  _format = std::move(format);
  // ToString asks the term first, so a leftover one would hide the new plain text.
  _localizedFormat = engine::LocalizedString();
  _params = std::move(args);
}

LocalizedParam& LocalizedParam::SetParams(std::optional<FormatArgs> args) {
  _params = std::move(args);
  return *this;
}

std::string LocalizedParam::ToString() const {
  if (std::optional<std::string> translated = _localizedFormat.ToString()) {
    if (!_params) return *std::move(translated);
    return engine::CompositeFormat(*translated, *_params);
  }
  if (_format.empty()) return {};
  if (!_params) return _format;
  return engine::CompositeFormat(_format, *_params);
}

}  // namespace Zarn::Localization
