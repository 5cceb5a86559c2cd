#pragma once

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace TuffinWickley::Controllers {

// Registers the audio controller and its base, so content can name the controller and
// injection the base.
void RegisterShellAudioTypes(engine::TypeRegistry& registry);

}  // namespace TuffinWickley::Controllers
