#pragma once

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace Zarn::Audio {

// Registers the sound assets and the sound components, so content can name them and set their
// fields.
void RegisterToolkitAudioTypes(engine::TypeRegistry& registry);

}  // namespace Zarn::Audio
