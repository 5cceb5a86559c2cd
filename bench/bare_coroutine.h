#pragma once

// The anchor of the promise and timeline benchmarks: the plainest C++20 coroutine that starts
// eagerly and frees its own frame when it ends, with nothing kept for the caller.

#include <coroutine>

namespace bench {

struct BareFlow {
  struct promise_type {
    BareFlow get_return_object() { return {}; }
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_never final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() {}
  };
};

}  // namespace bench
