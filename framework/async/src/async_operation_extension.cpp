/*
 * Makes a task that completes from a callback posted to the main thread context, which holds its
 * own copy of the source.
 */
#include "framework/async/async_operation_extension.h"

#include "engine/runtime/main_thread_context.h"
#include "engine/runtime/task_completion_source.h"

namespace Zarn::Core::Asyncs::Internal {

engine::Task<> TaskYield() {
  engine::TaskCompletionSource<> source;
  engine::MainThreadContext::Current().Post([source]() mutable { source.TrySetResult(); });
  return source.GetTask();
}

}  // namespace Zarn::Core::Asyncs::Internal
