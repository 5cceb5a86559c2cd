#pragma once

#include <optional>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "engine/localization/localized_label.h"
#include "engine/math/color.h"
#include "engine/reflect/fwd.h"
#include "engine/ui/text_label.h"
#include "framework/services/components/localization/localized_param.h"

namespace Zarn::Localization {

// Shows a LocalizedParam on its object's label: the object's LocalizedLabel applies the
// parameter's text instead of its own term's, now and at every language change.
class TextParamsLocalize : public engine::Behaviour {
  ENGINE_COMPONENT(TextParamsLocalize, "Zarn.Localization.TextParamsLocalize");

 public:
  static void Describe(engine::TypeBuilder<TextParamsLocalize>& b);
  TextParamsLocalize() = default;
  // A copy finds its own labels and waits for its own parameter.
  TextParamsLocalize(const TextParamsLocalize& other) : engine::Behaviour(other) {}

  // Nothing happens without a parameter. The first call takes over the label's localize event
  // (every other handler of it is removed); each call localizes again at once.
  void SetLocalizedParam(std::optional<LocalizedParam> localizedParam);
  void SetColor(engine::Color color);

 private:
  void Refresh();
  void OnLocalize(engine::LocalizeArgs& args);

  engine::Ref<engine::TextLabel> _text;
  engine::Ref<engine::LocalizedLabel> _localize;
  std::optional<LocalizedParam> _localizedParam;
};

}  // namespace Zarn::Localization
