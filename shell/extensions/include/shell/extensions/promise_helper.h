#pragma once

// Waits over several promises.

#include <vector>

#include "framework/async/promise.h"

namespace TuffinWickley::Extensions::PromiseExtension {

// Whether the promise has finished: completed, failed or terminated. No promise never finishes.
template <class T>
bool IsFinished(const Zarn::Core::Asyncs::Promise<T>& promise) {
  return promise && promise.IsCompleted();
}

}  // namespace TuffinWickley::Extensions::PromiseExtension

namespace TuffinWickley::Helpers::PromiseHelper {

// Completes once any of the promises has finished, whatever its outcome: the promises are looked
// at in order at the call and then once a frame. Of no promise it never completes (until the
// flow awaiting it is terminated).
Zarn::Core::Asyncs::Promise<> WaitAny(std::vector<Zarn::Core::Asyncs::Promise<>> promises);

}  // namespace TuffinWickley::Helpers::PromiseHelper
