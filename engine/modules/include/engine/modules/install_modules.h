#pragma once

namespace engine {

class Engine;

// Installs the engine's modules into a new engine, in this fixed order:
//   1. platform services (web requests and mail, pumped in the platform phase)
//   2. audio (the audio clock)
//   3. tweens (normal, late and fixed updates; fixed tweens run before the physics step)
//   4. 2D physics (the physics step, after the fixed tweens)
//   5. 3D physics (its step, after the 2D one)
//   6. input (touches and keys in the input phase, pointer events in the event-system phase)
//   7. animation (animators, evaluated in the animation phase)
// Handlers of one phase run in the order their modules were installed, so this order, not the
// order in which game code first touches a feature, decides who runs first. The executable and
// the test fixture call it once, right after making the engine.
void InstallModules(Engine& engine);

}  // namespace engine
