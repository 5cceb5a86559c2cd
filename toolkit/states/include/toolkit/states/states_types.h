#pragma once

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace Zarn::CoreUtils::Sources::Core::States {

// Registers the state, trigger and action components and the state reporter, so content and
// animator controllers can name them and set their fields.
void RegisterToolkitStatesTypes(engine::TypeRegistry& registry);

}  // namespace Zarn::CoreUtils::Sources::Core::States
