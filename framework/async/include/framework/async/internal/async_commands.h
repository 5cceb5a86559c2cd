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
      : AsyncCommand(commandAttributes), _command(std::move(command)), _args(std::move(args)...) {}
  std::shared_ptr<AsyncState> CallStart() override {
    if (_command) std::apply(_command, _args);
    return AsyncState::Empty();
  }

 private:
  std::function<void(Args...)> _command;
  std::tuple<Args...> _args;
};

// The state the factory returns for the stored arguments.
template <class... Args>
class AsyncCommandFunc final : public AsyncCommand {
 public:
  AsyncCommandFunc(std::function<std::shared_ptr<AsyncState>(Args...)> command, Args... args)
      : _command(std::move(command)), _args(std::move(args)...) {}
  std::shared_ptr<AsyncState> CallStart() override { return std::apply(_command, _args); }

 private:
  std::function<std::shared_ptr<AsyncState>(Args...)> _command;
  std::tuple<Args...> _args;
};

// A task state for the task the factory returns.
template <class... Args>
class AsyncCommandTask final : public AsyncCommand {
 public:
  AsyncCommandTask(std::function<engine::Task<>(Args...)> command, Args... args)
      : _args(std::move(args)...), _command(std::move(command)) {}
  std::shared_ptr<AsyncState> CallStart() override {
    engine::Task<> task = std::apply(_command, _args);
    return AsyncState::FromTask(std::move(task));
  }

 private:
  std::tuple<Args...> _args;
  std::function<engine::Task<>(Args...)> _command;
};

// A state given at construction.
class AsyncCommandState final : public AsyncCommand {
 public:
  explicit AsyncCommandState(std::shared_ptr<AsyncState> givenState)
      : _state(std::move(givenState)) {}
  std::shared_ptr<AsyncState> CallStart() override { return _state; }

 private:
  std::shared_ptr<AsyncState> _state;
};

}  // namespace Zarn::Core::Asyncs::Internal
