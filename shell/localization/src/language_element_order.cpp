/*
 * Reorders siblings when the language calls for it. Wake and the controller's OnLocalize event
 * both lead to UpdateView, which picks one entry from the list and hands its sibling to
 * PlaceAfter. The current order is not remembered anywhere, so a language without an entry keeps
 * whatever place an earlier language gave the object.
 */
#include "shell/localization/language_element_order.h"

#include <algorithm>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/text/text_case.h"

namespace TuffinWickley::Tools {

using Controllers::LocalizationController;

void LanguageElementOrder::Inject(LocalizationController& localizationController) {
  _localizationController = &localizationController;
}

void LanguageElementOrder::Awake() {
  UpdateView();
  if (LocalizationController* controller = _localizationController.get()) {
    controller->OnLocalize += engine::Bind(engine::Ref<LanguageElementOrder>(this),
                                           &LanguageElementOrder::OnLocalizeHandler);
  }
}

void LanguageElementOrder::OnDestroy() {
  if (LocalizationController* controller = _localizationController.get()) {
    controller->OnLocalize -= engine::Bind(engine::Ref<LanguageElementOrder>(this),
                                           &LanguageElementOrder::OnLocalizeHandler);
  }
}

void LanguageElementOrder::UpdateView() {
  const std::string name = LocalizationController::GetCurrentLanguage();
  const std::string code = engine::ToLowerInvariant(LocalizationController::GetCurrentLanguageCode());
  for (const LanguageOrder& order : _languageOrders) {
    // Lowered on each pass, so content may write "RU" for the code "ru".
    const std::string language = engine::ToLowerInvariant(order.language);
    if (language != name && language != code) continue;
    if (const engine::Transform* after = order.placeAfter.get()) {
      PlaceAfter(transform(), *after);
    } else {
      engine::Log::Error("LanguageElementOrder on '" + sceneObject().name() +
                         "': the entry for '" + order.language + "' names no sibling to follow");
    }
    // The first match ends the search even when it names no sibling, so a later entry for the same
    // language is not a fallback.
    return;
  }
}

void LanguageElementOrder::PlaceAfter(engine::Transform& tfm, const engine::Transform& after) {
  std::vector<engine::Transform*> siblings;
  if (const engine::Transform* parent = after.parent()) {
    siblings.reserve(parent->childCount());
    for (std::size_t i = 0; i < parent->childCount(); ++i) siblings.push_back(&parent->GetChild(i));
  } else {
    // A root has no parent to list its siblings, so the scene supplies them.
    for (engine::SceneObject* root : after.sceneObject().scene().GetRootObjects()) {
      siblings.push_back(&root->transform());
    }
  }
  // Taken out before the search, so the position found already counts the list without `tfm`.
  std::erase(siblings, &tfm);
  const auto place = std::find(siblings.begin(), siblings.end(), &after);
  // If `after` is not in the list, `place` is the end, which must not be advanced, and `tfm` goes
  // last.
  siblings.insert(place == siblings.end() ? place : place + 1, &tfm);
  // Moving the last of A, B, C, Mover behind A writes A 0, Mover 1, B 2, C 3.
  for (std::size_t i = 0; i < siblings.size(); ++i) siblings[i]->SetSiblingIndex(i);
}

void LanguageElementOrder::OnLocalizeHandler() {
  if (_updateOnLocalize) UpdateView();
}

}  // namespace TuffinWickley::Tools
