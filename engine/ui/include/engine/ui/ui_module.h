#pragma once

namespace engine {

class Engine;
class TypeRegistry;

// The UI of an engine: its canvases are laid out before the event system dispatches and before
// the render phase, and after the cameras render the overlay canvases are drawn over the
// captured screen, by sorting layer, then sortingOrder, then the order they were enabled.
// Installed after the graphics and input modules.
class UiModule {
 public:
  static void Install(Engine& engine);
};

// Registers the UI components (Engine.UI.*) and the records they hold.
void RegisterEngineUiTypes(TypeRegistry& registry);

}  // namespace engine
