#pragma once

// A cancel event. Every promise that took the token (Promise::WithToken) is subscribed to it until
// the promise completes, so cancelling terminates exactly the promises that took it since they last
// completed. Tokens are reference objects: hold them through std::shared_ptr.

#include <memory>

#include "engine/core/event/event.h"

namespace Zarn::Core::Asyncs {

class PromiseCancellationToken final {
 public:
  // Holds the promises that took the token (strongly, as the handlers of those promises).
  engine::Event<> cancel;

  // Raises `cancel` when it has subscribers.
  void Cancel() {
    if (cancel.HasSubscribers()) cancel.Invoke();
  }
};

using PromiseCancellationTokenPtr = std::shared_ptr<PromiseCancellationToken>;

inline PromiseCancellationTokenPtr MakeCancellationToken() {
  return std::make_shared<PromiseCancellationToken>();
}

}  // namespace Zarn::Core::Asyncs
