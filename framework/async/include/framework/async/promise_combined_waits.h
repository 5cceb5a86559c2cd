#pragma once

// Combined waits over flows started on one scene object: all of them, or the first to finish.
// A terminated run counts as finished.

#include <cstddef>
#include <exception>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "framework/async/promise.h"
#include "framework/async/promise_cancellation_token.h"
#include "framework/async/promise_completion_source.h"
#include "framework/async/promise_runner_component.h"

namespace Zarn::Core::Asyncs {

// Completes once every listed factory has finished; fails with the first run that fails. An
// empty list completes at once.
class PromiseAllHandler : public std::enable_shared_from_this<PromiseAllHandler> {
 public:
  explicit PromiseAllHandler(std::span<const PromiseFactory> factories);
  void Complete(PromiseFactory factory);
  void Fail(std::exception_ptr error);
  Promise<> WaitComplete() const;

 private:
  PromiseCompletionSource<> _completionSource;
  std::vector<PromiseFactory> _promises;  // still running; one entry per distinct factory
};

struct PromiseAnyItem {
  PromiseFactory Promise;
  PromiseCancellationTokenPtr Cancellation;
};

// Completes with the first factory to finish; with cancelPromisesOnComplete the other runs are
// terminated before it completes. An empty list completes at once (with no factory); when every
// run fails, it fails with the first failure.
class PromiseAnyHandler : public std::enable_shared_from_this<PromiseAnyHandler> {
 public:
  PromiseAnyHandler(std::span<const PromiseFactory> factories, bool cancelPromisesOnComplete);
  void Complete(PromiseFactory sender);
  void Fail(std::exception_ptr error);
  Promise<PromiseFactory> WaitComplete() const;
  const std::vector<PromiseAnyItem>& Promises() const { return _promises; }

 private:
  std::optional<PromiseCompletionSource<PromiseFactory>> _completionSource;
  Promise<PromiseFactory> _result;
  std::vector<PromiseAnyItem> _promises;
  bool _cancelPromisesOnComplete;
  std::size_t _failures = 0;
  std::exception_ptr _firstFailure;
};

}  // namespace Zarn::Core::Asyncs
