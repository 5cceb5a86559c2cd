/*
 * Tells the engine's reflection which fields of the localization types content can set and which
 * methods injection calls. Each Describe lists one type, and RegisterShellLocalizationTypes hands
 * all of them to the registry. The quoted field names are what scene files write, so renaming one
 * breaks content that uses it even though the code still compiles.
 */
#include "shell/localization/localization_types.h"

#include <string>

#include "engine/reflect/type_registry.h"
#include "shell/localization/language_element_activator.h"
#include "shell/localization/language_element_order.h"
#include "shell/localization/localization_controller.h"
#include "shell/localization/month_activator.h"

namespace TuffinWickley {

namespace Controllers {

void LocalizationController::Describe(engine::TypeBuilder<LocalizationController>& b) {
  // The event is the only field listed; `_subscribed` stays out because it is run state, not
  // content.
  b.name(std::string(kEngineTypeName)).field("OnLocalize", &LocalizationController::OnLocalize);
}

}  // namespace Controllers

namespace Tools {

void LanguageElementActivator::Describe(engine::TypeBuilder<LanguageElementActivator>& b) {
  // The controller arrives through `Inject` and is therefore not listed as a field.
  b.name(std::string(kEngineTypeName))
      .field("_updateOnLocalize", &LanguageElementActivator::_updateOnLocalize)
      .field("_languages", &LanguageElementActivator::_languages)
      .inject("Inject", &LanguageElementActivator::Inject);
}

// No name is set here, unlike in the components: the struct carries its own in `kTypeName`.
void LanguageOrder::Describe(engine::TypeBuilder<LanguageOrder>& b) {
  b.field("language", &LanguageOrder::language).field("placeAfter", &LanguageOrder::placeAfter);
}

void LanguageElementOrder::Describe(engine::TypeBuilder<LanguageElementOrder>& b) {
  b.name(std::string(kEngineTypeName))
      .field("_updateOnLocalize", &LanguageElementOrder::_updateOnLocalize)
      .field("_languageOrders", &LanguageElementOrder::_languageOrders)
      .inject("Inject", &LanguageElementOrder::Inject);
}

void MonthSceneObject::Describe(engine::TypeBuilder<MonthSceneObject>& b) {
  b.field("fromMonth", &MonthSceneObject::fromMonth)
      .field("toMonth", &MonthSceneObject::toMonth)
      .field("target", &MonthSceneObject::target);
}

void MonthActivator::Describe(engine::TypeBuilder<MonthActivator>& b) {
  b.name(std::string(kEngineTypeName)).field("_monthTargets", &MonthActivator::_monthTargets);
}

}  // namespace Tools

// The qualified name puts the body in the scope of Controllers, so LocalizationController needs no
// prefix there while the tools do. The two entry structs are registered beside the components
// whose lists hold them.
void Controllers::RegisterShellLocalizationTypes(engine::TypeRegistry& registry) {
  registry.Register<LocalizationController>();
  registry.Register<Tools::LanguageElementActivator>();
  registry.Register<Tools::LanguageOrder>();
  registry.Register<Tools::LanguageElementOrder>();
  registry.Register<Tools::MonthSceneObject>();
  registry.Register<Tools::MonthActivator>();
}

}  // namespace TuffinWickley
