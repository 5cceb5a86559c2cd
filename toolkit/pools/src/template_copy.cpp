/*
 * Copies a template for the pools and factories: through the injection container while it exists,
 * by plain engine instantiation when none was ever set, and not at all when it was set and has
 * gone. CopyAsleep wraps CopyAsIs and differs only in the template's active flag during the copy.
 * The log helpers start each line with the factory's name and the owner's.
 */
#include "toolkit/pools/template_copy.h"

#include <string>

#include "engine/core/instantiate.h"
#include "engine/core/scene_object.h"
#include "engine/di/container.h"
#include "engine/log/log.h"

namespace Zarn::ZCore::Patterns::detail {
namespace {

// Gives the template back its own active flag when the copy is done or has failed.
class ActiveFlagGuard {
 public:
  explicit ActiveFlagGuard(engine::SceneObject& object)
      : _object(object), _wasActive(object.activeSelf()) {}
  ~ActiveFlagGuard() { _object.SetActive(_wasActive); }
  ActiveFlagGuard(const ActiveFlagGuard&) = delete;
  ActiveFlagGuard& operator=(const ActiveFlagGuard&) = delete;

 private:
  engine::SceneObject& _object;
  bool _wasActive;
};

}  // namespace

engine::Component* CopyAsleep(const engine::Component& prototype, engine::Transform* parent,
                              const engine::ContainerHandle& container, std::string_view factory,
                              const engine::Component& owner) {
  engine::SceneObject& original = prototype.sceneObject();
  // Must come before the flag is cleared: built after it, the guard would record false and leave
  // an active template switched off.
  const ActiveFlagGuard restore(original);
  // The copy takes the flag as it stands now, so it is born inactive and does not wake until its
  // pool activates it.
  original.SetActive(false);
  return CopyAsIs(prototype, parent, container, factory, owner);
}

engine::Component* CopyAsIs(const engine::Component& prototype, engine::Transform* parent,
                            const engine::ContainerHandle& container, std::string_view factory,
                            const engine::Component& owner) {
  // The handle gives null both when nothing was set and when the container has been destroyed;
  // wasSet below tells the two apart.
  if (const engine::Container* filling = container.get()) {
    return &filling->InstantiateTemplateFor(prototype, parent);
  }
  // Falling through to the plain copy here would hand out an object without its injected services.
  if (container.wasSet()) {
    LogContainerGone(factory, owner);
    return nullptr;
  }
  return &engine::Instantiate(prototype, parent);
}

void LogNoContainer(std::string_view factory, const engine::Component& owner) {
  engine::Log::Error(std::string(factory) + " '" + owner.name() +
                     "': no container was injected; copies are made without injection");
}

void LogNoPrototype(std::string_view factory, const engine::Component& owner) {
  engine::Log::Error(std::string(factory) + " '" + owner.name() +
                     "': there is no prototype to copy");
}

void LogContainerGone(std::string_view factory, const engine::Component& owner) {
  engine::Log::Error(std::string(factory) + " '" + owner.name() +
                     "': its injection container is gone (the scene it was filled from has "
                     "unloaded); no copy is made");
}

void LogStartCapacityCut(std::string_view factory, const engine::Component& owner,
                         std::int32_t capacity, std::int32_t max) {
  engine::Log::Error(std::string(factory) + " '" + owner.name() + "': _startCapacity " +
                     std::to_string(capacity) + " is more than the " + std::to_string(max) +
                     " copies a pool makes in advance; " + std::to_string(max) + " are made");
}

}  // namespace Zarn::ZCore::Patterns::detail
