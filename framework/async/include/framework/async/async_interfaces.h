#pragma once

// The contracts an asynchronous method returning a promise relies on: what it can wait on
// (ITerminatePromiseListener) and the awaiter protocol (IAsyncAwaiter).

#include "engine/core/event/event.h"
#include "framework/async/continuation.h"

namespace Zarn::Core::Asyncs {

// Everything such a method can await: termination of the method's promise reaches the awaiter
// through OnTerminatePromise, and the method drops completed listeners by IsCompleted.
class ITerminatePromiseListener {
 public:
  virtual ~ITerminatePromiseListener() = default;
  virtual bool IsCompleted() const = 0;
  virtual void OnTerminatePromise() = 0;
};

template <class T = void>
class IAsyncAwaiter {
 public:
  virtual ~IAsyncAwaiter() = default;
  virtual bool IsCompleted() const = 0;
  virtual T GetResult() = 0;
  virtual void OnCompleted(Continuation continuation) = 0;
};

class IPromiseComplete {
 public:
  virtual ~IPromiseComplete() = default;
  virtual engine::Event<>& complete() = 0;
};

}  // namespace Zarn::Core::Asyncs
