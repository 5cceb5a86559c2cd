/*
 * Polls promises once a frame until one has finished.
 */
#include "shell/extensions/promise_helper.h"

#include <algorithm>

namespace TuffinWickley::Helpers::PromiseHelper {

using Zarn::Core::Asyncs::Promise;

// Taken by value, so the coroutine keeps its own list alive across the yields.
Promise<> WaitAny(std::vector<Promise<>> promises) {
  for (;;) {
    if (std::ranges::any_of(promises, [](const Promise<>& promise) {
          return Extensions::PromiseExtension::IsFinished(promise);
        })) {
      co_return;
    }
    co_await Promise<>::Yield();
  }
}

}  // namespace TuffinWickley::Helpers::PromiseHelper
