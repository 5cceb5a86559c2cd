/*
 * Drives a synchronization context from the frame loop, through a component on a persistent scene
 * object that the first Initialize creates.
 */
#include "framework/async/synchronization_context_component.h"

#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "framework/async/tamsa_synchronization_context.h"

namespace Zarn::Core::Asyncs::Internal {

void SynchronizationContextComponent::Initialize(TamsaSynchronizationContext& context) {
  // A live pump keeps the context it was given; a later one is not attached.
  if (_instance) return;
  engine::SceneObject& object =
      engine::SceneObject::Create(std::string(SynchronizationContextName));
  engine::MarkPersistent(object);
  auto& pump = object.AddComponent<SynchronizationContextComponent>();
  _instance = &pump;
  pump._context = &context;
}

void SynchronizationContextComponent::Forget(const TamsaSynchronizationContext& context) {
  // Compares addresses, so destroying a copy of the context does not stop the pump from driving
  // the original.
  if (SynchronizationContextComponent* pump = _instance.get();
      pump != nullptr && pump->_context == &context) {
    pump->_context = nullptr;
  }
}

void SynchronizationContextComponent::Update() {
  if (_context != nullptr) _context->Update();
}

}  // namespace Zarn::Core::Asyncs::Internal
