#include "framework/async/promise_method_builder.h"

namespace Zarn::Core::Asyncs::Internal {

BuilderBase::BuilderBase(PromiseCore& task, void* frameAddress)
    : task_(task), record_(FrameRegistry::Current().RecordOf(frameAddress)) {
  record_->handle = std::coroutine_handle<>::from_address(frameAddress);
}

BuilderBase::Ticket BuilderBase::BeginSuspend(std::weak_ptr<ITerminatePromiseListener> listener,
                                              FrameStatus status) {
  task_.RemoveCompleteListeners();
  task_.AddTerminateListener(std::move(listener));
  record_->status = status;
  ++record_->suspension;
  return Ticket{record_, record_->suspension};
}

void BuilderBase::EndSuspend(const Ticket& ticket) noexcept {
  // The awaiter may have resumed the frame already (and it may have finished or suspended again).
  const FrameRecord& record = *ticket.record;
  const bool stillHere =
      record.suspension == ticket.suspension && (record.status == FrameStatus::SuspendedOnPromise ||
                                                 record.status == FrameStatus::SuspendedOnOther);
  if (stillHere) FrameRegistry::Current().LeaveRunning(*ticket.record);
}

void BuilderBase::AbortSuspend(const Ticket& ticket) noexcept {
  FrameRecord& record = *ticket.record;
  if (record.suspension != ticket.suspension) return;
  FrameRegistry::Current().StopWaiting(record);
  record.status = FrameStatus::Running;
  ++record.suspension;  // whatever continuation was handed out no longer resumes anything
}

void BuilderBase::KeepCompletionError(std::exception_ptr error) noexcept {
  if (!record_->completionError) record_->completionError = std::move(error);
}

void BuilderBase::SuspendOnPromise(PromiseCore& awaited) {
  const Ticket ticket = BeginSuspend(awaited.weak_from_this(), FrameStatus::SuspendedOnPromise);
  try {
    awaited.OnCompleted(Continuation::ForFrame(ticket.record, ticket.suspension));
  } catch (...) {
    AbortSuspend(ticket);
    throw;
  }
  // Waiting on a promise nobody outside a frame holds: it may already be out of reach.
  if (awaited.ReferencesFromOutsideFrames(0) == 0) FrameRegistry::Current().Suspect(ticket.record);
  EndSuspend(ticket);
}

}  // namespace Zarn::Core::Asyncs::Internal
