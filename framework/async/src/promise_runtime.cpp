#include "framework/async/promise_runtime.h"

#include "framework/async/internal/frame_registry.h"

namespace Zarn::Core::Asyncs {

std::size_t PromiseRuntime::LiveFrameCount() { return Internal::FrameRegistry::Instance().FrameCount(); }

void PromiseRuntime::Collect() { Internal::FrameRegistry::Instance().Collect(); }

void PromiseRuntime::DestroySuspendedFlows() { Internal::FrameRegistry::Instance().DestroyAll(); }

}  // namespace Zarn::Core::Asyncs
