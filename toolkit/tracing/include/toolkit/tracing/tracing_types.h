#pragma once

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace Zarn::Game::LearnWrite {

// Registers the tracing thumb, the traced-stroke ribbon and the path dot components, so scenes
// can name them and set their fields (and animations can drive their amounts).
void RegisterToolkitTracingTypes(engine::TypeRegistry& registry);

}  // namespace Zarn::Game::LearnWrite
