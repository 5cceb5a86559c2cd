#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/reflect/type_builder.h"
#include "shell/localization/localization_controller.h"

namespace TuffinWickley::Tools {

// Shows its object only in the listed languages: it is active when `_languages` holds the
// current language's name or, failing that, its code (exact, case-sensitive). It looks when it
// wakes and, with `_updateOnLocalize`, whenever the language changes, even while its object is
// inactive.
class LanguageElementActivator final : public engine::Behaviour {
  ENGINE_COMPONENT(LanguageElementActivator, "TuffinWickley.Tools.LanguageElementActivator");

 public:
  static void Describe(engine::TypeBuilder<LanguageElementActivator>& b);

  void Inject(Controllers::LocalizationController& localizationController);

  void UpdateView();
  void OnLocalizeHandler();

 private:
  void Awake();
  void OnDestroy();

  bool _updateOnLocalize = true;
  std::vector<std::string> _languages;
  engine::Ref<Controllers::LocalizationController> _localizationController;
};

}  // namespace TuffinWickley::Tools
