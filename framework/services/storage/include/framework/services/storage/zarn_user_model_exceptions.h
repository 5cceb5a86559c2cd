#pragma once

#include <exception>
#include <mutex>
#include <string>

#include "engine/core/event/delegate.h"
#include "engine/core/event/event.h"

namespace Zarn::Storage::UserModel {

// A failed load, save or reset of a user model.
struct ZarnUserModelExceptionArgs {
  std::string methodName;
  std::string fileName;
  std::exception_ptr exception;

  ZarnUserModelExceptionArgs(std::string method, std::string file, std::exception_ptr failure)
      : methodName(std::move(method)), fileName(std::move(file)), exception(std::move(failure)) {}

  // "methodName: M\n\rfileName: F\n\rexception: <message>\n\rstackTrace: " (no stack is kept).
  std::string FormatMessage() const;
};

// The static event that user-model failures are raised on. Subscribing and unsubscribing are
// safe from any thread; handlers run on the thread that reports, outside the lock.
class ZarnUserModelExceptionEvent {
 public:
  using Handler = engine::Delegate<void(const ZarnUserModelExceptionArgs&)>;

  ZarnUserModelExceptionEvent& operator+=(Handler handler);
  ZarnUserModelExceptionEvent& operator-=(const Handler& handler);
  bool HasSubscribers() const;
  void Invoke(const ZarnUserModelExceptionArgs& args) const;
  void Clear();

 private:
  mutable std::mutex _mutex;
  engine::Event<const ZarnUserModelExceptionArgs&> _event;
};

class ZarnUserModelExceptionsHandler {
 public:
  static ZarnUserModelExceptionEvent& exception();
  // Raises the event when it has subscribers. A handler's own failure is logged, never thrown:
  // the callers promise that their failures do not reach game code.
  static void ReportException(const ZarnUserModelExceptionArgs& args);
};

}  // namespace Zarn::Storage::UserModel
