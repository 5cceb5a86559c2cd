#include "framework/async/internal/frame_registry.h"
#include "framework/async/internal/promise_core.h"
#include "framework/async/promise_method_builder.h"
#include "framework/async/timeline.h"

namespace Zarn::Core::Asyncs {

using Internal::FrameRecord;
using Internal::ReleaseContinuation;

// While it is listed the frame is suspended here, so the frame's own suspension is the one the
// wait resumes.

TimelineFrameWait::~TimelineFrameWait() {
  // The frame goes while it waits (collected, or destroyed at shutdown).
  if (listed()) {
    timeline()->RemoveWait(*this);
    ReleaseContinuation(*_frame, _frame->suspension);
  }
  Internal::BuilderBase::ResidentGone(*_frame, *this);
}

void TimelineFrameWait::await_suspend(std::coroutine_handle<> /*self*/) {
  Internal::BuilderBase::SuspendResident(
      *_frame, *this, [this](FrameRecord& frame, std::uint32_t /*suspension*/) {
        timeline()->AddWait(*this);
        Internal::HoldContinuation(frame);  // its place on the timeline is a way to resume it
      });
}

void TimelineFrameWait::Due() {
  SetFlags(flags() | kDue);
  // Resuming ends this awaiter's life: what follows uses copies only.
  struct Link {
    FrameRecord& frame;
    std::uint32_t suspension;
    ~Link() { ReleaseContinuation(frame, suspension); }  // also when the resumed method throws
  } link{*_frame, _frame->suspension};
  if ((flags() & kTerminated) != 0) return;
  if (Internal::FrameRegistry* registry = link.frame.core().registry())
    Internal::ResumeFrame(*registry, link.frame, link.suspension);
}

void TimelineFrameWait::Dropped() noexcept {
  // The timeline went (or restarted): nothing can resume the frame through it any more.
  ReleaseContinuation(*_frame, _frame->suspension);
}

}  // namespace Zarn::Core::Asyncs
