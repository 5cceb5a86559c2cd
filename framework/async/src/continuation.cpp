/*
 * Wraps either a suspended frame or a plain callback behind one call operator.
 */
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

Continuation::Continuation(engine::Delegate<void()> callback) : _callback(std::move(callback)) {}

// A frame takes precedence over the callback. If its core has no registry, nothing is resumed, and
// a continuation with neither frame nor callback does nothing.
void Continuation::operator()() const {
  if (_frame != nullptr) {
    if (Internal::FrameRegistry* registry = _frame->core().registry())
      Internal::ResumeFrame(*registry, *_frame, _suspension);
  } else if (_callback) {
    _callback();
  }
}

}  // namespace Zarn::Core::Asyncs
