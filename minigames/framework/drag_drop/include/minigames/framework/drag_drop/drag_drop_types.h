#pragma once

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace TuffinWickley::Minigames {

// Registers the drag-and-drop managers, so content can place them.
void RegisterFrameworkDragDropTypes(engine::TypeRegistry& registry);

}  // namespace TuffinWickley::Minigames
