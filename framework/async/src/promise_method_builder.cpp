/*
 * Registers a suspended frame with the promise it awaits and takes the suspension back if that
 * fails.
 */
#include "framework/async/promise_method_builder.h"

namespace Zarn::Core::Asyncs::Internal {

void BuilderBase::AbortSuspend(const Ticket& ticket) noexcept {
  FrameRecord& frame = *ticket.frame;
  // A ticket from an earlier suspension leaves the frame's state alone; only its hold is released.
  if (frame.suspension == ticket.suspension) {
    FrameRegistry::StopWaiting(frame);
    frame.status = FrameStatus::Running;
    ++frame.suspension;  // whatever continuation was handed out no longer resumes anything
  }
  frame.core().ReleaseHold();
}

void BuilderBase::StoreResumeInList(FrameRecord& frame, PromiseCore& awaited,
                                    std::uint32_t suspension) {
  try {
    awaited.OnCompleted(Continuation::ForFrame(frame, suspension));
  } catch (...) {
    // AbortSuspend releases one hold, so one is taken here to keep the count even.
    frame.core().Hold();
    AbortSuspend(Ticket{&frame, suspension});
    throw;
  }
}

}  // namespace Zarn::Core::Asyncs::Internal
