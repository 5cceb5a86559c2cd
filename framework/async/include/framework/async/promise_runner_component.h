#pragma once

// Runs flows on a scene object and ties them to it: starting a flow again on the same object
// terminates the run still going (the factory is the key, its arguments are not), destroying the
// object terminates every run started on it, and a failure at the top of a run goes to the engine's
// unhandled-exception log.

#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/event/delegate.h"
#include "framework/async/internal/factory_key.h"
#include "framework/async/promise.h"
#include "framework/async/promise_cancellation_token.h"

namespace Zarn::Core::Asyncs {

// A flow factory: calling it starts one run of a flow.
using PromiseFactory = engine::Delegate<Promise<>()>;
template <class... Args>
using PromiseFactoryOf = engine::Delegate<Promise<>(Args...)>;
using PromiseFinished = engine::Delegate<void(PromiseFactory)>;

class PromiseRunnerComponent : public engine::Behaviour {
  ENGINE_COMPONENT(PromiseRunnerComponent, "Zarn.Core.Asyncs.PromiseRunnerComponent");

 public:
  ~PromiseRunnerComponent() override;

  // Terminates the factory's earlier run on this object, starts the flow, attaches the
  // component-wide token, the factory's token and the custom one, and calls `onComplete` with the
  // factory once the run completes or is terminated (not when it fails).
  void Promise(PromiseFactory factory, PromiseCancellationTokenPtr customToken = nullptr,
               PromiseFinished onComplete = nullptr);
  template <class... Args>
  requires(sizeof...(Args) > 0 &&
           sizeof...(Args) <= 4) void Promise(PromiseFactoryOf<Args...> factory,
                                              std::type_identity_t<Args>... args) {
    const Internal::FactoryKey key(factory);
    StartRun(
        key, [factory, args...] { return factory(args...); }, nullptr, nullptr, nullptr);
  }

  template <class Signature>
  void CancelPromise(const engine::Delegate<Signature>& factory) {
    CancelToken(Internal::FactoryKey(factory));
  }
  void CancelAllPromises();

  // The combined waits' form: as Promise(factory, token, onComplete), and `onFailed` hears of a
  // run that failed (after the failure was reported).
  void Start(PromiseFactory factory, PromiseCancellationTokenPtr customToken,
             PromiseFinished onComplete, std::function<void(std::exception_ptr)> onFailed);

 private:
  void OnDestroy();

  void StartRun(const Internal::FactoryKey& key, const std::function<Asyncs::Promise<>()>& call,
                PromiseCancellationTokenPtr customToken, std::function<void()> onComplete,
                std::function<void(std::exception_ptr)> onFailed);
  PromiseCancellationTokenPtr AddToken(const Internal::FactoryKey& key);
  void CancelToken(const Internal::FactoryKey& key);
  void FireComponentToken();

  std::vector<std::pair<Internal::FactoryKey, PromiseCancellationTokenPtr>> _tokens;
  PromiseCancellationTokenPtr _token = MakeCancellationToken();
  bool _fired = false;
};

}  // namespace Zarn::Core::Asyncs
