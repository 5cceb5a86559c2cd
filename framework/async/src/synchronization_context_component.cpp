#include "framework/async/synchronization_context_component.h"

#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "framework/async/tamsa_synchronization_context.h"

namespace Zarn::Core::Asyncs::Internal {

void SynchronizationContextComponent::Initialize(TamsaSynchronizationContext& context) {
  if (instance_) return;
  engine::SceneObject& object =
      engine::SceneObject::Create(std::string(SynchronizationContextName));
  engine::MarkPersistent(object);
  auto& pump = object.AddComponent<SynchronizationContextComponent>();
  instance_ = &pump;
  pump.context_ = &context;
}

void SynchronizationContextComponent::Forget(const TamsaSynchronizationContext& context) {
  if (SynchronizationContextComponent* pump = instance_.get();
      pump != nullptr && pump->context_ == &context) {
    pump->context_ = nullptr;
  }
}

void SynchronizationContextComponent::Update() {
  if (context_ != nullptr) context_->Update();
}

}  // namespace Zarn::Core::Asyncs::Internal
