#pragma once

namespace engine {

class Engine;

// Installs the engine's modules into a new engine, in this fixed order:
//   1. platform services (web requests and mail, pumped in the platform phase)
//   2. audio (the audio clock)
//   3. tweens (normal, late and fixed updates; fixed tweens run before the physics step)
//   4. animation (animators, evaluated in the animation phase)
//   5. graphics (shaders, renderers and cameras; trails and cameras in the render phase)
//   6. text drawing (the text shader and the engine's font; no per-frame work)
//   7. skeletal (skeletons that update themselves, in the animation phase after the animators)
//   8. particles (particle systems, in the animation phase after the skeletons)
//   9. localization (language tables, the current language and its labels; no per-frame work)
// Handlers of one phase run in the order their modules were installed, so this order, not the
// order in which game code first touches a feature, decides who runs first. The executable and
// the test fixture call it once, right after making the engine.
void InstallModules(Engine& engine);

}  // namespace engine
