#pragma once

// Promise and Promise<T>: the awaitable result of every asynchronous flow. A promise completes
// (typed: with a result), fails (with a captured exception) or is terminated; termination reaches
// everything the terminated flow waits on, down the chain of waits, and then resumes whoever waits
// on the terminated promise as after a success (typed: with T{}).
//
// A Promise is a handle: copies refer to the same promise, and an empty handle is "no promise".
// `Promise<>` is the promise without a result. An asynchronous method returning a Promise is a
// coroutine built by PromiseMethodBuilder (promise_method_builder.h, included here).
//
// Completion is synchronous: SetResult, SetException and Terminate run the waiting flows' next
// steps inside the call. Main thread only: handles are counted without a lock. Making a promise,
// awaiting, completing or terminating one on another thread asserts in debug builds and is logged
// as an error otherwise (and the completion is refused); copying and dropping handles is not
// checked, being part of those operations.

#include "framework/async/promise_handle.h"
#include "framework/async/promise_method_builder.h"
