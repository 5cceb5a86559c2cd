#include "framework/async/synchronization_context_component.h"

#include <string>

#include "engine/core/engine_context.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "framework/async/tamsa_synchronization_context.h"

namespace Zarn::Core::Asyncs::Internal {

void SynchronizationContextComponent::Initialize(TamsaSynchronizationContext& context) {
  Instance& instance = engine::EngineContext::Required().Get<Instance>();
  if (instance.pump) return;
  engine::SceneObject& object =
      engine::SceneObject::Create(std::string(SynchronizationContextName));
  engine::MarkPersistent(object);
  auto& pump = object.AddComponent<SynchronizationContextComponent>();
  instance.pump = &pump;
  pump._context = &context;
}

SynchronizationContextComponent* SynchronizationContextComponent::instance() {
  const engine::EngineContext* engineContext = engine::EngineContext::Current();
  const Instance* instance = engineContext ? engineContext->Find<Instance>() : nullptr;
  return instance ? instance->pump.get() : nullptr;
}

void SynchronizationContextComponent::Forget(const TamsaSynchronizationContext& context) {
  // A context may outlive its engine; then there is no pump left to forget it.
  if (SynchronizationContextComponent* pump = instance();
      pump != nullptr && pump->_context == &context) {
    pump->_context = nullptr;
  }
}

void SynchronizationContextComponent::Update() {
  if (_context != nullptr) _context->Update();
}

}  // namespace Zarn::Core::Asyncs::Internal
