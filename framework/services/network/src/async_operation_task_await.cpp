/*
 * Turns the end of a web request operation into a finished task through the Completed event;
 * completion, Cancel and destruction all unsubscribe, so no handler stays bound to a destroyed
 * object.
 */
#include "framework/services/network/async_operation_task_await.h"
#include "engine/runtime/task_completion_source.h"

namespace Zarn::Core {

AsyncOperationTaskAwait::AsyncOperationTaskAwait(engine::WebRequestAsyncOperation& operation)
    : _async(&operation), _completionSource(std::in_place), _task(_completionSource->GetTask()) {
  _async->Completed += engine::Bind(this, &AsyncOperationTaskAwait::AsyncOnCompleted);
}

AsyncOperationTaskAwait::~AsyncOperationTaskAwait() { Unsubscribe(); }

void AsyncOperationTaskAwait::AsyncOnCompleted(engine::WebRequestAsyncOperation&) {
  Unsubscribe();
  if (_completionSource) {
    // A local copy: the awaiting code may resume inside this call and destroy this object.
    engine::TaskCompletionSource<int> source = *_completionSource;
    source.TrySetResult(0);
  }
}

// Drops the source without setting a result.
void AsyncOperationTaskAwait::Cancel() {
  Unsubscribe();
  _completionSource.reset();
}

void AsyncOperationTaskAwait::Unsubscribe() {
  if (_async != nullptr) {
    _async->Completed -= engine::Bind(this, &AsyncOperationTaskAwait::AsyncOnCompleted);
    // Clearing the pointer makes later calls do nothing, as when the destructor follows a
    // completion.
    _async = nullptr;
  }
}

}  // namespace Zarn::Core
