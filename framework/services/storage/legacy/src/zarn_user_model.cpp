/*
 * Sends user model failures to the log and then to the subscribers of an event held in the engine
 * state. ReportFailure is the outer guard around ReportException, which in turn logs what a
 * subscriber throws.
 */
#include "framework/services/storage/legacy/zarn_user_model.h"

#include "engine/log/log.h"
#include "legacy_storage_state.h"

namespace Zarn::Users {

::Zarn::Storage::UserModel::ZarnUserModelExceptionEvent&
ZarnUserModelExceptionsHandler::exception() {
  return Storage::Old::detail::LegacyStorageStateOf().exceptionEvent;
}

void ZarnUserModelExceptionsHandler::ReportException(const ZarnUserModelExceptionArgs& args) {
  auto& event = exception();
  if (!event.HasSubscribers()) return;
  try {
    event.Invoke(args);
  } catch (...) {
    engine::Log::Exception(std::current_exception());
  }
}

namespace detail {

void ReportFailure(std::string_view methodName, const std::string& fileName,
                   std::exception_ptr failure) noexcept {
  try {
    // Logging comes first, so the failure is on record even if nobody subscribes or the engine
    // state cannot be reached.
    engine::Log::Exception(failure);
    ZarnUserModelExceptionsHandler::ReportException(
        ZarnUserModelExceptionArgs(std::string(methodName), fileName, failure));
  } catch (...) {
    // Nothing may reach game code from here.
  }
}

}  // namespace detail

}  // namespace Zarn::Users
