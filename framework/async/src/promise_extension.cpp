/*
 * Starts promise factories on a runner component of a scene object and joins their outcomes in a
 * shared handler, whose promise the caller receives. The handler is built before the first start,
 * because a run reports its completion or failure straight to it. Two further helpers forget a
 * promise while reporting its failure, and attach a new cancellation token.
 */
#include "framework/async/promise_extension.h"

#include <memory>

#include "framework/async/internal/fire_and_forget.h"
#include "framework/async/promise_combined_waits.h"

namespace Zarn::Core::Asyncs {

Promise<> PromiseExtension::PromiseAll(engine::SceneObject& object,
                                       std::span<const PromiseFactory> factories) {
  const auto handler = std::make_shared<PromiseAllHandler>(factories);
  // Walks the caller's span and not the handler's list, since Complete erases from that list and
  // would disturb the loop if a run ended inside Start.
  for (const PromiseFactory& factory : factories) {
    object.GetOrAddComponent<PromiseRunnerComponent>().Start(
        factory, nullptr, engine::Bind(handler, &PromiseAllHandler::Complete),
        [handler](std::exception_ptr error) { handler->Fail(std::move(error)); });
  }
  return handler->WaitComplete();
}

Promise<PromiseFactory> PromiseExtension::PromiseAny(engine::SceneObject& object,
                                                     std::span<const PromiseFactory> factories) {
  return PromiseAnyInternal(object, factories, false);
}

Promise<PromiseFactory> PromiseExtension::PromiseAnyWithCancelOthers(
    engine::SceneObject& object, std::span<const PromiseFactory> factories) {
  return PromiseAnyInternal(object, factories, true);
}

Promise<PromiseFactory> PromiseExtension::PromiseAnyInternal(
    engine::SceneObject& object, std::span<const PromiseFactory> factories, bool cancelOthers) {
  const auto handler = std::make_shared<PromiseAnyHandler>(factories, cancelOthers);
  // Uses the handler's items because each carries the token through which a winner can cancel that
  // run. Complete and Fail leave this list unchanged, so walking it stays valid.
  for (const PromiseAnyItem& item : handler->Promises()) {
    object.GetOrAddComponent<PromiseRunnerComponent>().Start(
        item.Promise, item.Cancellation, engine::Bind(handler, &PromiseAnyHandler::Complete),
        [handler](std::exception_ptr error) { handler->Fail(std::move(error)); });
  }
  return handler->WaitComplete();
}

void PromiseExtension::Forget(const Asyncs::Promise<>& promise) {
  Internal::ForgetReportingFailure(promise);
}

Promise<> PromiseExtension::WithToken(const Asyncs::Promise<>& promise,
                                      PromiseCancellationTokenPtr& token) {
  // Whatever token the caller passed in is replaced.
  token = MakeCancellationToken();
  return promise.WithToken(token);
}

}  // namespace Zarn::Core::Asyncs
