/*
 * Settles one promise from the outcomes of several runs: when all have completed, or when the
 * first has. The handlers start nothing; whoever runs the factories reports each end through
 * Complete or Fail. WaitComplete wraps the result in a small coroutine that holds what it awaits
 * in its own frame.
 */
#include "framework/async/promise_combined_waits.h"

#include <algorithm>
#include <utility>

namespace Zarn::Core::Asyncs {
namespace {

// The source is taken by value, so the frame keeps it even after the handler is gone.
Promise<> AwaitAll(PromiseCompletionSource<> source) { co_await source.promise(); }

Promise<PromiseFactory> AwaitFirst(Promise<PromiseFactory> result) {
  PromiseFactory winner = co_await result;
  co_return winner;
}

}  // namespace

PromiseAllHandler::PromiseAllHandler(std::span<const PromiseFactory> factories) {
  for (const PromiseFactory& factory : factories) {
    // Equal factories are listed once because Complete removes by value: A, A, B is kept as A, B.
    if (std::find(_promises.begin(), _promises.end(), factory) == _promises.end())
      _promises.push_back(factory);
  }
  if (_promises.empty()) _completionSource.SetResult();
}

void PromiseAllHandler::Complete(PromiseFactory factory) {
  const auto found = std::find(_promises.begin(), _promises.end(), factory);
  if (found == _promises.end()) return;
  _promises.erase(found);
  if (_promises.empty()) _completionSource.SetResult();
}

void PromiseAllHandler::Fail(std::exception_ptr error) {
  // The first failure settles the wait; later ones are ignored.
  if (_completionSource.promise().IsCompleted()) return;
  _completionSource.promise().SetException(std::move(error));
}

Promise<> PromiseAllHandler::WaitComplete() const { return AwaitAll(_completionSource); }

PromiseAnyHandler::PromiseAnyHandler(std::span<const PromiseFactory> factories,
                                     bool cancelPromisesOnComplete)
    : _completionSource(PromiseCompletionSource<PromiseFactory>()),
      _result(_completionSource->promise()),
      _cancelPromisesOnComplete(cancelPromisesOnComplete) {
  for (const PromiseFactory& factory : factories)
    _promises.push_back({factory, MakeCancellationToken()});
  if (_promises.empty()) Complete(PromiseFactory());  // nothing will ever finish: no winner
}

void PromiseAnyHandler::Complete(PromiseFactory sender) {
  if (!_completionSource) return;  // a later finisher
  // The source is emptied before the others are cancelled, so a Complete or Fail call set off by
  // Cancel returns at the first check.
  const PromiseCompletionSource<PromiseFactory> source =
      *std::exchange(_completionSource, std::nullopt);
  if (_cancelPromisesOnComplete) {
    for (const PromiseAnyItem& item : _promises) {
      if (!(item.Promise == sender)) item.Cancellation->Cancel();
    }
  }
  source.SetResult(std::move(sender));
}

void PromiseAnyHandler::Fail(std::exception_ptr error) {
  if (!_completionSource) return;  // already won
  // Only the first error is kept. With three runs, failures one and two return below, and the
  // third settles the promise with the error of the first.
  if (!_firstFailure) _firstFailure = error;
  // Every run has failed: none can win any more.
  if (++_failures < _promises.size()) return;
  const PromiseCompletionSource<PromiseFactory> source =
      *std::exchange(_completionSource, std::nullopt);
  source.promise().SetException(_firstFailure);
}

Promise<PromiseFactory> PromiseAnyHandler::WaitComplete() const { return AwaitFirst(_result); }

}  // namespace Zarn::Core::Asyncs
