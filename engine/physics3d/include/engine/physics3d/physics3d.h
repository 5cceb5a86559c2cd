#pragma once

namespace engine {

class Engine;
class TypeRegistry;

// The 3D world: bodies moved and trigger contacts found once per physics step, after the 2D
// step. Its colliders are few (no game code relies on them beyond triggers), so the step sorts
// their boxes along x and sweeps once instead of keeping a tree.
class Physics3D {
 public:
  // Installs the 3D world into a new engine (engine::InstallModules does it).
  static void Install(Engine& engine);
};

// Registers the colliders and the body, so content can place them.
void RegisterEnginePhysics3DTypes(TypeRegistry& registry);

}  // namespace engine
