#pragma once

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace Zarn::ZCore::Patterns {

// Registers the pool listener component, so content can put it on templates. The pools and
// factories are class templates: each game pool registers its own subclass, described with the
// template as its base.
void RegisterToolkitPoolsTypes(engine::TypeRegistry& registry);

}  // namespace Zarn::ZCore::Patterns
