#pragma once

// How a failure nobody awaits is reported: thrown again on the main thread's context, where the
// engine logs it as unhandled, as an exception escaping a flow that nobody awaits is.

#include <exception>

namespace Zarn::Core::Asyncs::Internal {

void ReportUnhandled(std::exception_ptr error);

}  // namespace Zarn::Core::Asyncs::Internal
