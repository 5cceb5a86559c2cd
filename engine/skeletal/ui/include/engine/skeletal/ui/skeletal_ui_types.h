#pragma once

namespace engine {

class TypeRegistry;

// Registers Engine.UI.SkeletalGraphic (engine::InstallModules does it, after the UI's types).
void RegisterEngineSkeletalUiTypes(TypeRegistry& registry);

}  // namespace engine
