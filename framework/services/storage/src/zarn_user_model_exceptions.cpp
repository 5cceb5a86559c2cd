/*
 * Tells subscribers about failures in the user model. The event lives in the shared storage state;
 * ReportException passes it the details of a failure, and a mutex guards the handler list. An
 * exception thrown by a handler is logged and goes no further.
 */
#include "framework/services/storage/zarn_user_model_exceptions.h"

#include "engine/log/log.h"
#include "storage_state.h"

namespace Zarn::Storage::UserModel {

namespace {

std::string MessageOf(const std::exception_ptr& failure) {
  // A null pointer gives the empty text and never reaches ExceptionMessage.
  return failure ? engine::ExceptionMessage(failure) : std::string();
}

}  // namespace

std::string ZarnUserModelExceptionArgs::FormatMessage() const {
  return "methodName: " + methodName + "\n\r" + "fileName: " + fileName + "\n\r" +
         "exception: " + MessageOf(exception) + "\n\r" + "stackTrace: ";
}

ZarnUserModelExceptionEvent& ZarnUserModelExceptionEvent::operator+=(Handler handler) {
  const std::lock_guard lock(_mutex);
  _event += std::move(handler);
  return *this;
}

ZarnUserModelExceptionEvent& ZarnUserModelExceptionEvent::operator-=(const Handler& handler) {
  const std::lock_guard lock(_mutex);
  _event -= handler;
  return *this;
}

bool ZarnUserModelExceptionEvent::HasSubscribers() const {
  const std::lock_guard lock(_mutex);
  return _event.HasSubscribers();
}

void ZarnUserModelExceptionEvent::Invoke(const ZarnUserModelExceptionArgs& args) const {
  // Handlers run on this snapshot after the lock is released, so a handler may subscribe or
  // unsubscribe on the same event without blocking on the mutex. Such a change counts from the
  // next Invoke.
  engine::Event<const ZarnUserModelExceptionArgs&> snapshot;
  {
    const std::lock_guard lock(_mutex);
    snapshot = _event;  // shares the handler list; a later change copies it
  }
  snapshot.Invoke(args);
}

void ZarnUserModelExceptionEvent::Clear() {
  const std::lock_guard lock(_mutex);
  _event.Clear();
}

ZarnUserModelExceptionEvent& ZarnUserModelExceptionsHandler::exception() {
  return detail::StorageStateOf().exceptionEvent;
}

void ZarnUserModelExceptionsHandler::ReportException(const ZarnUserModelExceptionArgs& args) {
  ZarnUserModelExceptionEvent& event = exception();
  if (!event.HasSubscribers()) return;
  try {
    event.Invoke(args);
  } catch (...) {
    engine::Log::Exception(std::current_exception());
  }
}

}  // namespace Zarn::Storage::UserModel
