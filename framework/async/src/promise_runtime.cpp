#include "framework/async/promise_runtime.h"

#include "framework/async/internal/frame_registry.h"

namespace Zarn::Core::Asyncs {

std::size_t PromiseRuntime::LiveFrameCount() {
  // A query from outside every operation is a safe point: frames already out of reach go first.
  Internal::FrameRegistry* registry = Internal::FrameRegistry::Find();
  if (registry == nullptr) return 0;
  registry->Collect();
  return registry->FrameCount();
}

void PromiseRuntime::Collect() {
  if (Internal::FrameRegistry* registry = Internal::FrameRegistry::Find()) registry->Collect();
}

void PromiseRuntime::DestroySuspendedFlows() {
  if (Internal::FrameRegistry* registry = Internal::FrameRegistry::Find()) registry->DestroyAll();
}

}  // namespace Zarn::Core::Asyncs
