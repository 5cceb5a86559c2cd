/*
 * Replaces a label's text with that of a LocalizedParam. SetLocalizedParam stores the parameter
 * before Refresh, since OnLocalize reads it during the relocalization.
 */
#include "framework/services/components/localization/text_params_localize.h"

#include <string>

#include "engine/reflect/type_builder.h"

namespace Zarn::Localization {

void TextParamsLocalize::Describe(engine::TypeBuilder<TextParamsLocalize>& b) {
  b.name(std::string(kEngineTypeName));
}

void TextParamsLocalize::SetLocalizedParam(std::optional<LocalizedParam> localizedParam) {
  if (!localizedParam) return;
  _localizedParam = std::move(localizedParam);
  Refresh();
}

void TextParamsLocalize::Refresh() {
  if (!_localize) {
    _localize = GetComponent<engine::LocalizedLabel>();
    // The parameter stays stored without a label, and the next SetLocalizedParam call looks for
    // one again.
    if (!_localize) return;
    _localize->onLocalizing().Clear();
    // Bound only when the label is first found, so later calls leave handlers added since then in
    // place.
    _localize->onLocalizing() +=
        engine::Bind(engine::Ref<TextParamsLocalize>(this), &TextParamsLocalize::OnLocalize);
  }
  _localize->Relocalize(true);
}

void TextParamsLocalize::OnLocalize(engine::LocalizeArgs& args) {
  if (_localizedParam) args.pendingText = _localizedParam->ToString();
}

void TextParamsLocalize::SetColor(engine::Color color) {
  // Independent of the localized text: it needs only a TextLabel and does nothing without one.
  if (!_text) _text = GetComponent<engine::TextLabel>();
  if (engine::TextLabel* text = _text.get()) text->SetColor(color);
}

}  // namespace Zarn::Localization
