/*
 * Builds the tests' particle systems on objects held inactive until they are configured.
 */
#include "particles_test_support.h"

#include "engine/core/transform.h"

namespace engine::test {

ParticleSystem& ParticlesTest::MakeSystem(const std::function<void(ParticleSystem&)>& configure,
                                          SceneObject* parent, const std::string& name) {
  SceneObject& object = parent != nullptr ? SceneObject::Create(name, parent->transform())
                                          : SceneObject::Create(name);
  object.SetActive(false);
  ParticleSystem& system = object.AddComponent<ParticleSystem>();
  configure(system);
  // Activated last, so a system that plays on awake is already playing when the caller gets it.
  object.SetActive(true);
  return system;
}

}  // namespace engine::test
