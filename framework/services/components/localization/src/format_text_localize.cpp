/*
 * Feeds a chain of formats into a label's localize event. SetParams binds OnLocalize and stores
 * the parameters, and each localization then rebuilds the text from them.
 */
#include "framework/services/components/localization/format_text_localize.h"

#include <array>
#include <string>

#include "engine/reflect/type_builder.h"

namespace Zarn::Localization {

void FormatTextLocalize::Describe(engine::TypeBuilder<FormatTextLocalize>& b) {
  b.name(std::string(kEngineTypeName)).field("_formats", &FormatTextLocalize::_formats);
}

// Only fills the label cache; the handler is bound by SetParams.
void FormatTextLocalize::Start() { Localize(); }

engine::LocalizedLabel* FormatTextLocalize::Localize() {
  if (!_localize) _localize = GetComponent<engine::LocalizedLabel>();
  return _localize.get();
}

void FormatTextLocalize::SetParams(std::optional<FormatArgs> args) {
  engine::LocalizedLabel* localize = Localize();
  if (localize == nullptr) return;
  // Clearing first also drops this component's own earlier handler, so repeated calls don't stack
  // up.
  localize->onLocalizing().Clear();
  localize->onLocalizing() +=
      engine::Bind(engine::Ref<FormatTextLocalize>(this), &FormatTextLocalize::OnLocalize);
  // Must be stored before Relocalize, because OnLocalize reads it.
  _params = std::move(args);
  localize->Relocalize(true);
}

void FormatTextLocalize::OnLocalize(engine::LocalizeArgs& args) {
  const std::span<const engine::FormatArg> params =
      _params ? std::span<const engine::FormatArg>(*_params) : std::span<const engine::FormatArg>();
  std::optional<std::string> text;
  for (const LocalizedFormat& format : _formats) {
    if (!text || text->empty()) {
      text = format.Format(params);
    } else {
      const std::array<engine::FormatArg, 1> previous{engine::FormatArg(*text)};
      text = format.Format(previous);
    }
  }
  // With no formats, text is still unset and the pending text is cleared.
  args.pendingText = std::move(text);
}

}  // namespace Zarn::Localization
