/*
 * Rethrows the error from a posted callback, so it surfaces where such callbacks run and not in
 * the reporting code.
 */
#include "framework/async/internal/unhandled_error.h"

#include "framework/async/promise_synchronization_context.h"

namespace Zarn::Core::Asyncs::Internal {

void ReportUnhandled(std::exception_ptr error) {
  PromiseSynchronizationContext::Current().Post([error] { std::rethrow_exception(error); });
}

}  // namespace Zarn::Core::Asyncs::Internal
