#pragma once

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace Zarn::Localization {

// The content types of the localization components.
void RegisterFrameworkServicesComponentsLocalizationTypes(engine::TypeRegistry& registry);

}  // namespace Zarn::Localization
