/*
 * Converts between untyped promises and tasks by pairing the given one with a new completion
 * source for the other side and returning what that source will complete.
 */
#include "framework/async/bridges/task/task_extension.h"
#include "engine/runtime/task_completion_source.h"

namespace Zarn::Core::Asyncs {

Promise<> TaskExtension::ToPromise(engine::Task<> task) {
  PromiseCompletionSource<> source;
  TaskToPromise<void>(std::move(task), source);
  return source.promise();
}

engine::Task<VoidType> TaskExtension::ToTask(Promise<> promise) {
  engine::TaskCompletionSource<VoidType> source;
  Internal::WhenFinished(promise, [source](const Promise<>& finished) mutable {
    try {
      // Called only for its failure: it throws what the promise failed with, and there is no value
      // to pass on.
      finished.GetAwaiter().GetResult();
    } catch (...) {
      const std::exception_ptr error = std::current_exception();
      source.TrySetException(error);
      Internal::ReportUnhandled(error);
      return;
    }
    source.TrySetResult(VoidType::empty());
  });
  return source.GetTask();
}

}  // namespace Zarn::Core::Asyncs
