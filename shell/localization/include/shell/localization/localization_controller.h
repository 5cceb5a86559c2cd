#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/reflect/type_builder.h"
#include "engine/ui/persistent_event.h"
#include "shell/controllers/controller.h"

namespace TuffinWickley::Controllers {

// The game's one window onto the engine's localization: the current language by name ("English")
// and code ("en"), translations of terms, and the localize event, raised again as OnLocalize
// once the controller is initialized.
class LocalizationController final : public engine::Behaviour, public IController {
  ENGINE_COMPONENT(LocalizationController, "TuffinWickley.Controllers.LocalizationController");

 public:
  static void Describe(engine::TypeBuilder<LocalizationController>& b);

  LocalizationController() = default;
  // A copy keeps the calls content binds to OnLocalize and subscribes when it is initialized.
  LocalizationController(const LocalizationController& other)
      : engine::Behaviour(other), OnLocalize(other.OnLocalize) {}

  // Subscribes to the engine's localize event (once, however often it is called).
  void Initialize() override;
  // Raises OnLocalize.
  void OnLocalizeHandler();

  // "" while no language table is open.
  static std::string GetCurrentLanguage();
  static std::string GetCurrentLanguageCode();
  // By name; an unknown name is logged and the language stays.
  static void SetLanguage(std::string_view language);
  // The current code is "en".
  static bool IsUsingEnglishLanguage();
  // Whether the language of the minigames is English. The language name is taken at the first
  // call that finds one and kept for the run, so a later change of language does not change
  // the answer.
  static bool IsEnglishMinigamesLanguage();
  // The name the first answering IsEnglishMinigamesLanguage call took; "" before it.
  static const std::string& MinigamesLanguage();
  // The term in the current language, right-to-left text fixed for drawing when asked (no line
  // length limit, numbers kept as written); nullopt when the term has no translation.
  static std::optional<std::string> GetTermTranslation(std::string_view term, bool fixForRTL);
  // The current language is written right to left.
  static bool IsRTL();

  // Raised after the language changed and the texts were localized again. Content may bind
  // calls to it.
  engine::PersistentEvent OnLocalize;

 private:
  void OnDestroy();

  bool _subscribed = false;
};

}  // namespace TuffinWickley::Controllers
