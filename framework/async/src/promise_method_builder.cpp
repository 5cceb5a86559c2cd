#include "framework/async/promise_method_builder.h"

namespace Zarn::Core::Asyncs::Internal {

BuilderBase::BuilderBase(PromiseCore& task, void* frameAddress)
    : _task(task), _record(FrameRegistry::Instance().RecordOf(frameAddress)) {
  _record->handle = std::coroutine_handle<>::from_address(frameAddress);
}

BuilderBase::Ticket BuilderBase::BeginSuspend(std::weak_ptr<ITerminatePromiseListener> listener,
                                              FrameStatus status) {
  _task.RemoveCompleteListeners();
  _task.AddTerminateListener(std::move(listener));
  _record->status = status;
  ++_record->suspension;
  return Ticket{_record, _record->suspension};
}

void BuilderBase::EndSuspend(const Ticket& ticket) noexcept {
  // The awaiter may have resumed the frame already (and it may have finished or suspended again).
  const FrameRecord& record = *ticket.record;
  const bool stillHere =
      record.suspension == ticket.suspension && (record.status == FrameStatus::SuspendedOnPromise ||
                                                 record.status == FrameStatus::SuspendedOnOther);
  if (stillHere) FrameRegistry::Instance().LeaveRunning(*ticket.record);
}

void BuilderBase::AbortSuspend(const Ticket& ticket) noexcept {
  FrameRecord& record = *ticket.record;
  if (record.suspension != ticket.suspension) return;
  FrameRegistry::Instance().StopWaiting(record);
  record.status = FrameStatus::Running;
  ++record.suspension;  // whatever continuation was handed out no longer resumes anything
}

void BuilderBase::KeepCompletionError(std::exception_ptr error) noexcept {
  if (!_record->completionError) _record->completionError = std::move(error);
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
  if (awaited.ReferencesFromOutsideFrames(0) == 0) FrameRegistry::Instance().Suspect(ticket.record);
  EndSuspend(ticket);
}

}  // namespace Zarn::Core::Asyncs::Internal
