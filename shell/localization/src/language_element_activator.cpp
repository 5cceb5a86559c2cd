/*
 * Sets its object's own active flag from the current language, once at wake and again from the
 * controller's OnLocalize event. The injected controller serves only to reach that event; the
 * language itself comes from static calls, so the look at wake does not depend on injection. Wake
 * and destroy build the same binding, so destroy removes what wake added.
 */
#include "shell/localization/language_element_activator.h"

#include <algorithm>

#include "engine/core/scene_object.h"

namespace TuffinWickley::Tools {

using Controllers::LocalizationController;

void LanguageElementActivator::Inject(LocalizationController& localizationController) {
  _localizationController = &localizationController;
}

void LanguageElementActivator::Awake() {
  UpdateView();
  if (LocalizationController* controller = _localizationController.get()) {
    controller->OnLocalize += engine::Bind(engine::Ref<LanguageElementActivator>(this),
                                           &LanguageElementActivator::OnLocalizeHandler);
  }
}

void LanguageElementActivator::OnDestroy() {
  if (LocalizationController* controller = _localizationController.get()) {
    controller->OnLocalize -= engine::Bind(engine::Ref<LanguageElementActivator>(this),
                                           &LanguageElementActivator::OnLocalizeHandler);
  }
}

void LanguageElementActivator::UpdateView() {
  const auto listed = [this](const std::string& language) {
    return std::find(_languages.begin(), _languages.end(), language) != _languages.end();
  };
  // The name is tried before the code: with `["en"]`, "English" is not found but "en" is, so the
  // object shows. An empty list hides it in every language.
  sceneObject().SetActive(listed(LocalizationController::GetCurrentLanguage()) ||
                          listed(LocalizationController::GetCurrentLanguageCode()));
}

void LanguageElementActivator::OnLocalizeHandler() {
  if (_updateOnLocalize) UpdateView();
}

}  // namespace TuffinWickley::Tools
