#pragma once

// A second runner, keyed by the component that starts the flow: the same factory may run several
// times side by side for one component; cancelling by component (and factory) or destroying the
// object terminates the matching runs.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/component.h"
#include "engine/core/component_type.h"
#include "framework/async/promise.h"
#include "framework/async/promise_cancellation_token.h"
#include "framework/async/promise_runner_component.h"

namespace Zarn::Core::Asyncs {

struct PromiseRunnerInfo {
  const engine::Component* Component;  // identity only; never dereferenced
  Asyncs::Promise<> Promise;
  PromiseFactory Func;
  PromiseCancellationTokenPtr CancellationToken;
};

class PromiseRunnerComponentProxy : public engine::Behaviour {
  ENGINE_COMPONENT(PromiseRunnerComponentProxy, "Zarn.Core.Asyncs.PromiseRunnerComponentProxy");

 public:
  ~PromiseRunnerComponentProxy() override;

  void RunPromise(const engine::Component& component, PromiseFactory factory);
  void CancelPromise(const engine::Component& component, const PromiseFactory& factory);
  void CancelAllPromises(const engine::Component& component);

  const std::vector<PromiseRunnerInfo>& Records() const { return _promises; }

 private:
  void OnDestroy();
  void TerminateAll();
  static void AwaitPromise(const Asyncs::Promise<>& promise);
  void RemovePromise(const Asyncs::Promise<>& promise);
  void PromiseInstanceOnFinish(Asyncs::Promise<> promise);

  std::vector<PromiseRunnerInfo> _promises;
  bool _terminated = false;
};

}  // namespace Zarn::Core::Asyncs
