#include "framework/async/promise_awaiter.h"

#include "framework/async/promise.h"

namespace Zarn::Core::Asyncs {

void PromiseAwaiter<void>::ReportFinish() { finish().Invoke(Promise<>(this)); }

}  // namespace Zarn::Core::Asyncs
