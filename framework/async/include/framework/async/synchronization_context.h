#pragma once

// The base of the queued synchronization contexts: a place that runs callbacks on the thread it
// stands for. Send runs the work before it returns; Post queues it and returns at once.

#include <any>
#include <functional>
#include <memory>

namespace Zarn::Core::Asyncs {

// A unit of work and the argument it is run with.
using SendOrPostCallback = std::function<void(const std::any& state)>;

class SynchronizationContext {
 public:
  virtual ~SynchronizationContext() = default;

  virtual void Send(SendOrPostCallback callback, std::any state) = 0;
  virtual void Post(SendOrPostCallback callback, std::any state) = 0;
  // Hooks for counting outstanding operations; the contexts here do not count them.
  virtual void OperationStarted() {}
  virtual void OperationCompleted() {}
  virtual std::unique_ptr<SynchronizationContext> CreateCopy() = 0;

 protected:
  SynchronizationContext() = default;
  SynchronizationContext(const SynchronizationContext&) = default;
  SynchronizationContext& operator=(const SynchronizationContext&) = default;
};

}  // namespace Zarn::Core::Asyncs
