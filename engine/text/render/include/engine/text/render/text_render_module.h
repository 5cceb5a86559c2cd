#pragma once

namespace engine {

class Engine;
class TypeRegistry;

// Text drawing: the Engine/Text shader and the engine's font. It has no per-frame work; its
// state is the text material and the default font, read from disk on first use.
class TextRenderModule {
 public:
  // Once per engine, after graphics (engine::InstallModules does it).
  static void Install(Engine& engine);
};

// Registers Engine.TextRenderer.
void RegisterEngineTextTypes(TypeRegistry& registry);

}  // namespace engine
