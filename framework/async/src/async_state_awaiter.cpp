#include "framework/async/async_state_awaiter.h"

#include "engine/core/event/delegate.h"
#include "framework/async/async_state.h"

namespace Zarn::Core::Asyncs {

std::shared_ptr<AsyncStateAwaiter> AsyncStateAwaiter::Create(
    const std::shared_ptr<AsyncState>& state) {
  std::shared_ptr<AsyncStateAwaiter> awaiter(new AsyncStateAwaiter());
  if (!state) return awaiter;
  if (state->isComplete()) {
    awaiter->Complete();
    return awaiter;
  }
  awaiter->_state = state;
  // One hook shared by both subscriptions: when the state drops them unreported (it was destroyed),
  // the awaiter lets the waiting method go.
  auto hook = std::make_shared<Internal::AwaiterHook<AsyncStateAwaiter>>(awaiter);
  const engine::Delegate<void()> complete(
      engine::Lambda(Key{awaiter.get()}, [hook] { hook->awaiter().Complete(); }));
  state->onComplete += complete;
  state->onTerminate += complete;
  return awaiter;
}

void AsyncStateAwaiter::Unhook(AsyncState& state) const {
  const engine::Delegate<void()> complete(engine::Lambda(Key{this}, [] {}));
  state.onComplete -= complete;
  state.onTerminate -= complete;
}

void AsyncStateAwaiter::Completed() {
  if (const auto state = std::exchange(_state, {}).lock()) Unhook(*state);
}

void AsyncStateAwaiter::OnTerminatePromise() {
  AsyncAwaiter<>::OnTerminatePromise();
  // The subscriptions stay: the terminated state's report completes the awaiter and resumes the
  // method after its await.
  if (const auto state = _state.lock()) state->Terminate();
}

}  // namespace Zarn::Core::Asyncs
