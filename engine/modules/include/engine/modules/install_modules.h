#pragma once

namespace engine {

class Engine;

// Installs the engine's modules into a new engine, in this fixed order:
//   0. the program-wide type registry (ProgramTypes), with the engine's own types registered
//   1. platform services (web requests and mail, pumped in the platform phase)
//   2. assets (loads by address, advanced in the platform phase after the platform's pump)
//   3. scenes (loads and unloads, activated in the platform phase once their assets are in)
//   4. injection (the project context, and each loaded scene filled before it wakes)
//   5. audio (the audio clock)
//   6. tweens (normal, late and fixed updates; fixed tweens run before the physics step)
//   7. 2D physics (the physics step, after the fixed tweens)
//   8. 3D physics (its step, after the 2D one)
//   9. input (touches and keys in the input phase, pointer events in the event-system phase)
//  10. animation (animators, evaluated in the animation phase)
//  11. graphics (shaders, renderers and cameras; trails and cameras in the render phase)
//  12. text drawing (the text shader and the engine's font; no per-frame work)
//  13. skeletal (skeletons that update themselves, in the animation phase after the animators)
//  14. particles (particle systems, in the animation phase after the skeletons)
//  15. localization (language tables, the current language and its labels; no per-frame work)
//  16. UI (canvases laid out before the event system and the render phase; overlay canvases
//      drawn over the captured screen after the cameras)
//  17. the UI's skeleton graphic (types only: it joins the skeletal module's update above and
//      is drawn by its canvas)
// Handlers of one phase run in the order their modules were installed, so this order, not the
// order in which game code first touches a feature, decides who runs first. The executable and
// the test fixture call it once, right after making the engine.
void InstallModules(Engine& engine);

}  // namespace engine
