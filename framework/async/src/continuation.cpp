#include "framework/async/continuation.h"

#include <utility>

#include "framework/async/internal/frame_registry.h"
#include "framework/async/internal/promise_core.h"

namespace Zarn::Core::Asyncs {

namespace Internal {

void HoldContinuation(FrameRecord& frame) noexcept { HoldFrame(frame); }

void ReleaseContinuation(FrameRecord& frame, std::uint32_t suspension) noexcept {
  ReleaseFrame(frame, suspension);
}

}  // namespace Internal

Continuation::Continuation(engine::Delegate<void()> callback) : callback_(std::move(callback)) {}

void Continuation::operator()() const {
  if (frame_ != nullptr) {
    if (Internal::FrameRegistry* registry = frame_->core().registry())
      registry->Resume(*frame_, suspension_);
  } else if (callback_) {
    callback_();
  }
}

}  // namespace Zarn::Core::Asyncs
