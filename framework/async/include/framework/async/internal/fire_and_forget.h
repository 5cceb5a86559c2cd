#pragma once

// The fire-and-forget path of the runners: waiting on a promise without being a promise method,
// and reporting a failure the way an exception escaping such a method is reported, by throwing it
// again on the main thread's context, where the engine logs it as unhandled.

#include <exception>
#include <functional>

#include "framework/async/internal/unhandled_error.h"
#include "framework/async/promise.h"

namespace Zarn::Core::Asyncs::Internal {

// Calls `finished` with the promise once it completes (at once when it already has). Holds the
// promise only weakly: a wait nobody can complete goes away with the promise.
void WhenFinished(const Promise<>& promise, std::function<void(const Promise<>&)> finished);

// WhenFinished with nothing to do but report a failure as unhandled.
void ForgetReportingFailure(const Promise<>& promise);

}  // namespace Zarn::Core::Asyncs::Internal
