#pragma once

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace Zarn::Analytics {

// Registers the pipeline's configuration asset, so content can give it and list its adapters.
void RegisterFrameworkServicesAnalyticsTypes(engine::TypeRegistry& registry);

}  // namespace Zarn::Analytics
