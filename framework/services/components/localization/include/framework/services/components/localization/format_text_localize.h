#pragma once

#include <optional>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "engine/localization/localized_label.h"
#include "engine/reflect/fwd.h"
#include "framework/services/components/localization/localized_format.h"

namespace Zarn::Localization {

// Shows a chain of formats on its object's LocalizedLabel: the first format is filled with the
// parameters given by code and each later one gets the text so far as its "{0}" ("{0} apples",
// then "Total: {0}", with 3, shows "Total: 3 apples"). A format that comes out empty makes the
// next one start again from the parameters. The parameters are kept, so a new language shows
// the same chain again.
class FormatTextLocalize : public engine::Behaviour {
  ENGINE_COMPONENT(FormatTextLocalize, "Zarn.Localization.FormatTextLocalize");

 public:
  static void Describe(engine::TypeBuilder<FormatTextLocalize>& b);
  FormatTextLocalize() = default;
  // A copy keeps the formats only: it finds its own label and waits for its own parameters.
  FormatTextLocalize(const FormatTextLocalize& other)
      : engine::Behaviour(other), _formats(other._formats) {}

  // Takes over the label's localize event (every other handler of it is removed), keeps the
  // parameters and localizes at once. Does nothing on an object without a LocalizedLabel.
  void SetParams(std::optional<FormatArgs> args);

  std::vector<LocalizedFormat> _formats;

 private:
  void Start();
  void OnLocalize(engine::LocalizeArgs& args);
  engine::LocalizedLabel* Localize();

  engine::Ref<engine::LocalizedLabel> _localize;
  std::optional<FormatArgs> _params;
};

}  // namespace Zarn::Localization
