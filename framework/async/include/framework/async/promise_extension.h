#pragma once

// The entry points the game calls to run flows owned by scene objects and components.

#include <span>
#include <type_traits>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/event/delegate.h"
#include "engine/core/scene_object.h"
#include "framework/async/promise.h"
#include "framework/async/promise_cancellation_token.h"
#include "framework/async/promise_runner_component.h"
#include "framework/async/promise_runner_component_proxy.h"

namespace Zarn::Core::Asyncs {

class PromiseExtension {
 public:
  // Runs the flow on the object's runner (added on first use); a run of the same factory still
  // going on that object is terminated first.
  static void Promise(engine::SceneObject& object, PromiseFactory factory) {
    object.GetOrAddComponent<PromiseRunnerComponent>().Promise(std::move(factory));
  }
  template <class... Args>
  requires(sizeof...(Args) > 0 &&
           sizeof...(Args) <= 4) static void Promise(engine::SceneObject& object,
                                                     PromiseFactoryOf<Args...> factory,
                                                     std::type_identity_t<Args>... args) {
    object.GetOrAddComponent<PromiseRunnerComponent>().Promise<Args...>(std::move(factory),
                                                                        std::move(args)...);
  }
  template <class Signature>
  static void CancelPromise(engine::SceneObject& object,
                            const engine::Delegate<Signature>& factory) {
    object.GetOrAddComponent<PromiseRunnerComponent>().CancelPromise(factory);
  }
  static void CancelAllPromises(engine::SceneObject& object) {
    object.GetOrAddComponent<PromiseRunnerComponent>().CancelAllPromises();
  }

  // Component forms: runs keyed by the component, side by side (see PromiseRunnerComponentProxy).
  static void Promise(engine::Component& component, PromiseFactory factory) {
    component.GetOrAddComponent<PromiseRunnerComponentProxy>().RunPromise(component,
                                                                          std::move(factory));
  }
  static void CancelPromise(engine::Component& component, const PromiseFactory& factory) {
    component.GetOrAddComponent<PromiseRunnerComponentProxy>().CancelPromise(component, factory);
  }
  static void CancelAllPromises(engine::Component& component) {
    component.GetOrAddComponent<PromiseRunnerComponentProxy>().CancelAllPromises(component);
  }

  // Combined waits over runs started on the object's runner (a terminated run counts as finished).
  // All: completes once every factory has finished, at once for an empty list, and fails with the
  // first run that fails. Any: completes with the first factory to finish, at once (with no
  // factory) for an empty list, and fails with the first failure once every run has failed.
  // Terminating the returned promise stops none of the runs.
  static Asyncs::Promise<> PromiseAll(engine::SceneObject& object,
                                      std::span<const PromiseFactory> factories);
  static Asyncs::Promise<PromiseFactory> PromiseAny(engine::SceneObject& object,
                                                    std::span<const PromiseFactory> factories);
  static Asyncs::Promise<PromiseFactory> PromiseAnyWithCancelOthers(
      engine::SceneObject& object, std::span<const PromiseFactory> factories);

  // Waits on the promise without anyone waiting on the wait; a failure is reported as unhandled.
  static void Forget(const Asyncs::Promise<>& promise);
  // A new token, handed out and attached to the promise.
  static Asyncs::Promise<> WithToken(const Asyncs::Promise<>& promise,
                                     PromiseCancellationTokenPtr& token);

 private:
  static Asyncs::Promise<PromiseFactory> PromiseAnyInternal(
      engine::SceneObject& object, std::span<const PromiseFactory> factories, bool cancelOthers);
};

}  // namespace Zarn::Core::Asyncs
