#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_builder.h"
#include "shell/localization/localization_controller.h"

namespace TuffinWickley::Tools {

// One place of an object among its siblings: behind `placeAfter` in `language` (a name or a
// code).
struct LanguageOrder {
  static constexpr std::string_view kTypeName = "TuffinWickley.Tools.LanguageOrder";
  static void Describe(engine::TypeBuilder<LanguageOrder>& b);

  std::string language;
  engine::Ref<engine::Transform> placeAfter;
};

// Moves its object among its siblings by language: the first entry whose language, in lower
// case, is the current language's name or its code in lower case places the object right behind
// that entry's sibling. No match leaves it where it is. It looks when it wakes and, with
// `_updateOnLocalize`, whenever the language changes.
class LanguageElementOrder final : public engine::Behaviour {
  ENGINE_COMPONENT(LanguageElementOrder, "TuffinWickley.Tools.LanguageElementOrder");

 public:
  static void Describe(engine::TypeBuilder<LanguageElementOrder>& b);

  void Inject(Controllers::LocalizationController& localizationController);

  void UpdateView();
  void OnLocalizeHandler();

  // Takes the children of `after`'s parent (the scene's roots for a root) in order, moves `tfm`
  // right behind `after` in that list and gives every one its place as its sibling index.
  static void PlaceAfter(engine::Transform& tfm, const engine::Transform& after);

 private:
  void Awake();
  void OnDestroy();

  bool _updateOnLocalize = true;
  std::vector<LanguageOrder> _languageOrders;
  engine::Ref<Controllers::LocalizationController> _localizationController;
};

}  // namespace TuffinWickley::Tools
