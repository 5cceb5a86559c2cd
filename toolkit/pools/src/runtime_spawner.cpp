/*
 * Spawns by a plain engine copy under the given parent; no container takes part, so nothing is
 * injected.
 */
#include "engine/core/instantiate.h"
#include "toolkit/pools/proto_spawner.h"

namespace Zarn::ZCore::Patterns {

engine::SceneObject& RuntimeSpawner::Spawn(const engine::SceneObject& prototype,
                                           engine::Transform* parent) {
  return engine::Instantiate(prototype, parent);
}

}  // namespace Zarn::ZCore::Patterns
