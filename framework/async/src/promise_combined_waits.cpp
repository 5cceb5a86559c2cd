#include "framework/async/promise_combined_waits.h"

#include <algorithm>
#include <utility>

namespace Zarn::Core::Asyncs {
namespace {

Promise<> AwaitAll(PromiseCompletionSource<> source) { co_await source.promise(); }

Promise<PromiseFactory> AwaitFirst(Promise<PromiseFactory> result) {
  PromiseFactory winner = co_await result;
  co_return winner;
}

}  // namespace

PromiseAllHandler::PromiseAllHandler(std::span<const PromiseFactory> factories) {
  for (const PromiseFactory& factory : factories) {
    if (std::find(promises_.begin(), promises_.end(), factory) == promises_.end())
      promises_.push_back(factory);
  }
  if (promises_.empty()) completionSource_.SetResult();
}

void PromiseAllHandler::Complete(PromiseFactory factory) {
  const auto found = std::find(promises_.begin(), promises_.end(), factory);
  if (found == promises_.end()) return;
  promises_.erase(found);
  if (promises_.empty()) completionSource_.SetResult();
}

void PromiseAllHandler::Fail(std::exception_ptr error) {
  if (completionSource_.promise().IsCompleted()) return;
  completionSource_.promise().SetException(std::move(error));
}

Promise<> PromiseAllHandler::WaitComplete() const { return AwaitAll(completionSource_); }

PromiseAnyHandler::PromiseAnyHandler(std::span<const PromiseFactory> factories,
                                     bool cancelPromisesOnComplete)
    : completionSource_(PromiseCompletionSource<PromiseFactory>()),
      result_(completionSource_->promise()),
      cancelPromisesOnComplete_(cancelPromisesOnComplete) {
  for (const PromiseFactory& factory : factories)
    promises_.push_back({factory, MakeCancellationToken()});
  if (promises_.empty()) Complete(PromiseFactory());  // nothing will ever finish: no winner
}

void PromiseAnyHandler::Complete(PromiseFactory sender) {
  if (!completionSource_) return;  // a later finisher
  const PromiseCompletionSource<PromiseFactory> source =
      *std::exchange(completionSource_, std::nullopt);
  if (cancelPromisesOnComplete_) {
    for (const PromiseAnyItem& item : promises_) {
      if (!(item.Promise == sender)) item.Cancellation->Cancel();
    }
  }
  source.SetResult(std::move(sender));
}

void PromiseAnyHandler::Fail(std::exception_ptr error) {
  if (!completionSource_) return;  // already won
  if (!firstFailure_) firstFailure_ = error;
  // Every run has failed: none can win any more.
  if (++failures_ < promises_.size()) return;
  const PromiseCompletionSource<PromiseFactory> source =
      *std::exchange(completionSource_, std::nullopt);
  source.promise().SetException(firstFailure_);
}

Promise<PromiseFactory> PromiseAnyHandler::WaitComplete() const { return AwaitFirst(result_); }

}  // namespace Zarn::Core::Asyncs
