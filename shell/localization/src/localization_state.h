#pragma once

// The localization controller's run state, in the engine: made by LocalizationModule::Install.

#include <string>

namespace TuffinWickley::Controllers::detail {

struct LocalizationControllerState {
  std::string minigamesLanguage;  // "" until IsEnglishMinigamesLanguage first finds a language
};

}  // namespace TuffinWickley::Controllers::detail
