/*
 * Starts promises for components and keeps a record of each in one list until it finishes or is
 * cancelled. RunPromise wires a finish handler that removes the record, the cancel methods take
 * matching records out and fire their tokens, and teardown fires all that remain, once. Firing a
 * token can run handlers that edit the same list, so the cancel loops go backwards, check the
 * index again and work on copies.
 */
#include "framework/async/promise_runner_component_proxy.h"

#include <utility>

#include "engine/core/ref.h"
#include "framework/async/internal/fire_and_forget.h"

namespace Zarn::Core::Asyncs {

void PromiseRunnerComponentProxy::RunPromise(const engine::Component& component,
                                             PromiseFactory factory) {
  PromiseRunnerInfo info{&component, {}, factory, MakeCancellationToken()};
  try {
    info.Promise = factory();
    info.Promise.WithToken(info.CancellationToken);
  } catch (...) {
    // Nothing has been added to _promises yet, so a failed start leaves no record behind.
    Internal::ReportUnhandled(std::current_exception());
    return;
  }
  // A weak binding: the promise may outlive this proxy.
  info.Promise.finish() += engine::Bind(engine::Ref<PromiseRunnerComponentProxy>(this),
                                        &PromiseRunnerComponentProxy::PromiseInstanceOnFinish);
  // Copied first, because info is moved into the list on the next line.
  const Asyncs::Promise<> promise = info.Promise;
  _promises.push_back(std::move(info));
  AwaitPromise(promise);
}

void PromiseRunnerComponentProxy::AwaitPromise(const Asyncs::Promise<>& promise) {
  Internal::ForgetReportingFailure(promise);
}

void PromiseRunnerComponentProxy::PromiseInstanceOnFinish(Asyncs::Promise<> promise) {
  RemovePromise(promise);
}

void PromiseRunnerComponentProxy::RemovePromise(const Asyncs::Promise<>& promise) {
  // Testing before decrementing lets an unsigned index run down to 0 without wrapping: three
  // records are visited as 2, 1, 0. An erase shifts only records already visited.
  for (std::size_t index = _promises.size(); index-- > 0;) {
    if (_promises[index].Promise == promise)
      _promises.erase(_promises.begin() + static_cast<std::ptrdiff_t>(index));
  }
}

void PromiseRunnerComponentProxy::CancelPromise(const engine::Component& component,
                                                const PromiseFactory& factory) {
  for (std::size_t index = _promises.size(); index-- > 0;) {
    // Cancelling may have removed further records. If five shrink to two while index 4 is handled,
    // 3 and 2 are skipped and the walk goes on at 1.
    if (index >= _promises.size()) continue;
    // Both must match, so the same factory started for another component keeps running. The walk
    // does not stop at the first match.
    if (_promises[index].Func == factory && _promises[index].Component == &component) {
      const PromiseRunnerInfo info = _promises[index];
      // Erased before the token fires, so the finish handler finds nothing left to remove. The
      // copy in info keeps the token usable.
      _promises.erase(_promises.begin() + static_cast<std::ptrdiff_t>(index));
      info.CancellationToken->Cancel();
    }
  }
}

void PromiseRunnerComponentProxy::CancelAllPromises(const engine::Component& component) {
  for (std::size_t index = _promises.size(); index-- > 0;) {
    if (index >= _promises.size()) continue;
    if (_promises[index].Component == &component) {
      const PromiseRunnerInfo info = _promises[index];
      _promises.erase(_promises.begin() + static_cast<std::ptrdiff_t>(index));
      info.CancellationToken->Cancel();
    }
  }
}

PromiseRunnerComponentProxy::~PromiseRunnerComponentProxy() {
  // A proxy on an object that never woke gets no OnDestroy; its runs must still end with it, or
  // they would resume on the destroyed components later.
  TerminateAll();
}

void PromiseRunnerComponentProxy::OnDestroy() { TerminateAll(); }

void PromiseRunnerComponentProxy::TerminateAll() {
  if (std::exchange(_terminated, true)) return;
  // Firing a token finishes its promise, which removes records: walk a copy.
  const std::vector<PromiseRunnerInfo> records = _promises;
  for (std::size_t index = records.size(); index-- > 0;) records[index].CancellationToken->Cancel();
  _promises.clear();
  _promises.shrink_to_fit();
}

}  // namespace Zarn::Core::Asyncs
