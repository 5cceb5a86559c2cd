/*
 * Forwards language questions to the engine's localization and passes its localize event on to
 * this controller's own listeners. The questions are static and need no controller instance, while
 * the event reaches OnLocalize only after Initialize. The minigames' language is kept in the
 * engine's context rather than in the controller, so it lasts as long as that engine's state and
 * is shared by every caller.
 */
#include "shell/localization/localization_controller.h"

#include "engine/core/engine_context.h"
#include "engine/core/ref.h"
#include "engine/localization/localization.h"
#include "localization_state.h"

namespace TuffinWickley::Controllers {

namespace {

// Initialize and OnDestroy both use this, since removal has to name the same object and method
// that were added.
auto LocalizeHandlerOf(LocalizationController& controller) {
  return engine::Bind(engine::Ref<LocalizationController>(&controller),
                      &LocalizationController::OnLocalizeHandler);
}

}  // namespace

void LocalizationController::Initialize() {
  engine::Event<>& localize = engine::Localization::onLocalize();
  // Removing first makes a repeated call harmless: one subscription is left, so each language
  // change raises OnLocalize once.
  localize -= LocalizeHandlerOf(*this);
  localize += LocalizeHandlerOf(*this);
  _subscribed = true;
}

void LocalizationController::OnDestroy() {
  // A copy that was never initialized has nothing to remove, and without a current engine context
  // there is no event to remove it from.
  if (!_subscribed || engine::EngineContext::Current() == nullptr) return;
  engine::Localization::onLocalize() -= LocalizeHandlerOf(*this);
}

void LocalizationController::OnLocalizeHandler() { OnLocalize.Invoke(); }

std::string LocalizationController::GetCurrentLanguage() {
  return engine::Localization::currentLanguage();
}

std::string LocalizationController::GetCurrentLanguageCode() {
  return engine::Localization::currentLanguageCode();
}

void LocalizationController::SetLanguage(std::string_view language) {
  engine::Localization::SetLanguage(language);
}

bool LocalizationController::IsUsingEnglishLanguage() { return GetCurrentLanguageCode() == "en"; }

bool LocalizationController::IsEnglishMinigamesLanguage() {
  std::string& language =
      engine::EngineContext::Required().Get<detail::LocalizationControllerState>().minigamesLanguage;
  // An empty name is not kept as an answer, so the next call asks again until a language exists.
  if (language.empty()) language = GetCurrentLanguage();
  return language == "English";
}

const std::string& LocalizationController::MinigamesLanguage() {
  return engine::EngineContext::Required()
      .Get<detail::LocalizationControllerState>()
      .minigamesLanguage;
}

std::optional<std::string> LocalizationController::GetTermTranslation(std::string_view term,
                                                                      bool fixForRTL) {
  engine::TranslateOptions options;
  options.fixRightToLeft = fixForRTL;
  options.maxRightToLeftLineLength = 0;
  options.keepRightToLeftNumbers = true;
  return engine::Localization::Translate(term, options);
}

bool LocalizationController::IsRTL() {
  return engine::Localization::IsRightToLeft(GetCurrentLanguageCode());
}

}  // namespace TuffinWickley::Controllers
