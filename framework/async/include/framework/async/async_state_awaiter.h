#pragma once

// The awaiter of an AsyncState: completes when the state's onComplete or onTerminate is raised
// (continuation posted), and terminates the state when the awaiting method's promise is terminated.
// The method then resumes once the terminated state reports, for a chain at the planner's next
// pass.
//
// The state's events hold the awaiter; the awaiter holds the state only weakly, so a state nobody
// runs any more goes away, and with it the awaiter's hold on the waiting method.

#include <memory>

#include "framework/async/async_awaiter.h"

namespace Zarn::Core::Asyncs {

class AsyncState;

class AsyncStateAwaiter final : public AsyncAwaiter<> {
 public:
  // Hooked to both events of the state. A state that is already complete has reported already:
  // the awaiter is complete at once, so the method goes on without waiting for a report that
  // will not come again.
  static std::shared_ptr<AsyncStateAwaiter> Create(const std::shared_ptr<AsyncState>& state);

  void OnTerminatePromise() override;

 protected:
  void Completed() override;

 private:
  struct Key {
    const AsyncStateAwaiter* awaiter;
    bool operator==(const Key&) const = default;
  };

  AsyncStateAwaiter() = default;
  void Unhook(AsyncState& state) const;

  std::weak_ptr<AsyncState> _state;
};

}  // namespace Zarn::Core::Asyncs
