#pragma once

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace TuffinWickley::Controllers {

// Registers the analytics controller and the SDK adapter's configuration, so content can name
// them.
void RegisterShellAnalyticsTypes(engine::TypeRegistry& registry);

}  // namespace TuffinWickley::Controllers
