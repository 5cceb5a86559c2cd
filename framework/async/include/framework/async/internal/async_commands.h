#pragma once

// The commands of a chain's steps. A command produces its AsyncState when its step starts; the
// factory kinds call their factory without a check, so a missing factory fails the step like any
// exception. Only the action kinds take attributes from their builder.

#include <functional>
#include <memory>
#include <tuple>
#include <utility>

#include "engine/runtime/task.h"
#include "framework/async/async_state.h"
#include "framework/async/command_attributes.h"

namespace Zarn::Core::Asyncs::Internal {

enum class AsyncCommandResult : int { None = 0, Ok = 1, Exception = 2 };

class AsyncCommand {
 public:
  AsyncCommand() = default;
  explicit AsyncCommand(CommandAttributes commandAttributes) : attributes(commandAttributes) {}
  AsyncCommand(const AsyncCommand&) = delete;
  AsyncCommand& operator=(const AsyncCommand&) = delete;
  virtual ~AsyncCommand() = default;

  std::shared_ptr<AsyncState> state;
  CommandAttributes attributes = CommandAttributes::None;

  // The chain was terminated before this command's step started.
  virtual void ReportChainTerminated();
  virtual std::shared_ptr<AsyncState> CallStart() = 0;

  // Makes the state (an empty planner chain when the command gives none) and starts it.
  void Start();
  void Terminate() {
    if (state) state->Terminate();
  }
};

// Runs the callback (if any) when the step starts; complete at once.
template <class... Args>
class AsyncCommandAction final : public AsyncCommand {
 public:
  AsyncCommandAction(std::function<void(Args...)> command, CommandAttributes commandAttributes,
                     Args... args)
      : AsyncCommand(commandAttributes), command_(std::move(command)), args_(std::move(args)...) {}
  std::shared_ptr<AsyncState> CallStart() override {
    if (command_) std::apply(command_, args_);
    return AsyncState::Empty();
  }

 private:
  std::function<void(Args...)> command_;
  std::tuple<Args...> args_;
};

// The state the factory returns for the stored arguments.
template <class... Args>
class AsyncCommandFunc final : public AsyncCommand {
 public:
  AsyncCommandFunc(std::function<std::shared_ptr<AsyncState>(Args...)> command, Args... args)
      : command_(std::move(command)), args_(std::move(args)...) {}
  std::shared_ptr<AsyncState> CallStart() override { return std::apply(command_, args_); }

 private:
  std::function<std::shared_ptr<AsyncState>(Args...)> command_;
  std::tuple<Args...> args_;
};

// A task state for the task the factory returns.
template <class... Args>
class AsyncCommandTask final : public AsyncCommand {
 public:
  AsyncCommandTask(std::function<engine::Task<>(Args...)> command, Args... args)
      : args_(std::move(args)...), command_(std::move(command)) {}
  std::shared_ptr<AsyncState> CallStart() override {
    engine::Task<> task = std::apply(command_, args_);
    return AsyncState::FromTask(std::move(task));
  }

 private:
  std::tuple<Args...> args_;
  std::function<engine::Task<>(Args...)> command_;
};

// A state given at construction.
class AsyncCommandState final : public AsyncCommand {
 public:
  explicit AsyncCommandState(std::shared_ptr<AsyncState> givenState)
      : state_(std::move(givenState)) {}
  std::shared_ptr<AsyncState> CallStart() override { return state_; }

 private:
  std::shared_ptr<AsyncState> state_;
};

}  // namespace Zarn::Core::Asyncs::Internal
