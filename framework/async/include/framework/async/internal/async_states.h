#pragma once

// The internal kinds of AsyncState made by its factories and by the planner's commands. The
// planner calls Start once, then Update once per pass until the state is complete; the first
// Update comes in the same pass as Start.

#include <functional>
#include <memory>
#include <utility>

#include "engine/core/routine.h"
#include "framework/async/async_state.h"

namespace Zarn::Core::Asyncs::Internal {

// Complete at its first update, terminated or not.
class AsyncStateEmpty final : public AsyncState {
 public:
  void Update() override { SetComplete(true); }
  void Terminate() override {}
};

// Never complete, also after Terminate.
class AsyncStateNever final : public AsyncState {
 public:
  void Update() override { SetComplete(false); }
  void Terminate() override {}
};

// Counts the frames' scaled time down; termination makes the next update complete it.
class AsyncStateTimer final : public AsyncState {
 public:
  explicit AsyncStateTimer(float time) : _time(time) {}
  void Update() override;
  void Terminate() override { _time = 0.0f; }

 private:
  float _time;
};

// Asks the callback every pass; only the callback completes it, terminated or not.
class AsyncStateAwait final : public AsyncState {
 public:
  explicit AsyncStateAwait(std::function<void(AsyncStateInfo&)> awaitFunc)
      : _awaitFunc(std::move(awaitFunc)) {}
  void Update() override;
  void Terminate() override { _info.IsTerminated = true; }

 private:
  std::function<void(AsyncStateInfo&)> _awaitFunc;
  AsyncStateInfo _info;
};

// Makes its operation at Start and completes once the operation is done, terminated or not.
class AsyncStateOperation final : public AsyncState {
 public:
  explicit AsyncStateOperation(std::function<OperationDone()> awaitFunc)
      : _awaitFunc(std::move(awaitFunc)) {}
  void Start() override { _asyncOperation = _awaitFunc(); }
  void Update() override;
  void Terminate() override { _info.IsTerminated = true; }

 private:
  std::function<OperationDone()> _awaitFunc;
  AsyncStateInfo _info;
  OperationDone _asyncOperation;
};

// Complete once the task is, in any final state; its outcome is not looked at.
class AsyncStateTask final : public AsyncState {
 public:
  explicit AsyncStateTask(std::function<bool()> taskDone) : _taskDone(std::move(taskDone)) {}
  void Update() override;
  void Terminate() override {}

 private:
  std::function<bool()> _taskDone;
};

// Advances its routine one step per pass; dropping the routine (Terminate) completes it next pass.
class AsyncStateRoutine final : public AsyncState {
 public:
  explicit AsyncStateRoutine(RoutineEnumerator enumerator) : _enumerator(std::move(enumerator)) {}
  // Yields the end-of-frame wait once, then ends: complete at the second update.
  explicit AsyncStateRoutine(engine::Wait::EndOfFrameWait wait);
  // Complete at the first update that finds the operation done.
  static std::shared_ptr<AsyncStateRoutine> ForOperation(OperationDone operation);

  void Update() override;
  void Terminate() override { _enumerator = nullptr; }

 private:
  RoutineEnumerator _enumerator;
};

}  // namespace Zarn::Core::Asyncs::Internal
