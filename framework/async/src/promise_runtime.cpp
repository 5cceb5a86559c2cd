#include "framework/async/promise_runtime.h"

#include "framework/async/internal/frame_registry.h"

namespace Zarn::Core::Asyncs {

std::size_t PromiseRuntime::LiveFrameCount() {
  // A query from outside every operation is a safe point: frames already out of reach go first.
  Internal::FrameRegistry& registry = Internal::FrameRegistry::Instance();
  registry.Collect();
  return registry.FrameCount();
}

void PromiseRuntime::Collect() { Internal::FrameRegistry::Instance().Collect(); }

void PromiseRuntime::DestroySuspendedFlows() { Internal::FrameRegistry::Instance().DestroyAll(); }

}  // namespace Zarn::Core::Asyncs
