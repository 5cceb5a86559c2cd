#pragma once

#include <optional>

#include "engine/platform/web_request.h"
#include "engine/runtime/task.h"
#include "engine/runtime/task_completion_source.h"

namespace Zarn::Core {

// A task that completes when an engine operation does, unless cancelled first. Keep it alive
// (and the operation) until then.
class AsyncOperationTaskAwait {
 public:
  explicit AsyncOperationTaskAwait(engine::WebRequestAsyncOperation& operation);
  ~AsyncOperationTaskAwait();
  AsyncOperationTaskAwait(const AsyncOperationTaskAwait&) = delete;
  AsyncOperationTaskAwait& operator=(const AsyncOperationTaskAwait&) = delete;

  // Completes with 0 (the value carries no meaning).
  engine::Task<int> task() const { return _task; }
  void AsyncOnCompleted(engine::WebRequestAsyncOperation& operation);
  // After this the operation's completion no longer completes the task.
  void Cancel();

 private:
  void Unsubscribe();

  engine::WebRequestAsyncOperation* _async;
  std::optional<engine::TaskCompletionSource<int>> _completionSource;
  engine::Task<int> _task;
};

}  // namespace Zarn::Core
