/*
 * Runs queued steps one after another, with the commands of one step advancing side by side. Add
 * methods queue a new step and Join methods extend the last queued one; UpdateChain dequeues a
 * step, starts it and updates it pass by pass until no command is left in it. A command may
 * terminate the chain from inside these calls, so the loops hold shared pointers to what they work
 * on and look at _actualCommand again afterwards.
 */
#include "framework/async/async_chain.h"

#include <exception>
#include <utility>

#include "engine/log/log.h"
#include "framework/async/internal/async_states.h"
#include "framework/async/internal/planner_synchronization_context.h"

namespace Zarn::Core::Asyncs {

using Internal::AsyncCommand;
using Internal::AsyncCommandCollection;
using Internal::AsyncCommandResult;

namespace {

// Runs `action` on every command of the step; a command whose action throws is logged and leaves
// the step. By index over the live list: a command may terminate the chain and empty the step
// under us.
template <class Action>
AsyncCommandResult RunEachCommand(AsyncCommandCollection& step, Action action) {
  AsyncCommandResult result = AsyncCommandResult::Ok;
  // The index moves on only after success, because Remove shifts the next command into the same
  // slot: with A, B, C and B throwing, index 1 is visited again and finds C.
  for (std::size_t index = 0; index < step.commands.size();) {
    const std::shared_ptr<AsyncCommand> command = step.commands[index];
    try {
      action(*command);
      ++index;
    } catch (...) {
      engine::Log::Error(engine::ExceptionMessage(std::current_exception()));
      step.Remove(*command);
      result = AsyncCommandResult::Exception;
    }
  }
  return result;
}

}  // namespace

AsyncChain::Ptr AsyncChain::AddCommand(std::shared_ptr<AsyncCommand> command) {
  auto step = std::make_shared<AsyncCommandCollection>();
  step->commands.push_back(std::move(command));
  _commands.Enqueue(std::move(step));
  return Self();
}

AsyncChain::Ptr AsyncChain::JoinCommand(std::shared_ptr<AsyncCommand> command) {
  // With no queued step to join, the command becomes a step of its own.
  if (!_commands.Last()) return AddCommand(std::move(command));
  _commands.Last()->commands.push_back(std::move(command));
  return Self();
}

AsyncChain::Ptr AsyncChain::AddState(std::shared_ptr<AsyncState> state) {
  return AddCommand(std::make_shared<Internal::AsyncCommandState>(std::move(state)));
}

AsyncChain::Ptr AsyncChain::JoinState(std::shared_ptr<AsyncState> state) {
  return JoinCommand(std::make_shared<Internal::AsyncCommandState>(std::move(state)));
}

// A chain is itself a state, so a nested chain runs as a single step of this one.
AsyncChain::Ptr AsyncChain::AddChain(const Ptr& chain) { return AddState(chain); }

AsyncChain::Ptr AsyncChain::AddRoutine(RoutineEnumerator routine) {
  return AddState(std::make_shared<Internal::AsyncStateRoutine>(std::move(routine)));
}

AsyncChain::Ptr AsyncChain::AddRoutine(engine::Wait::EndOfFrameWait wait) {
  return AddState(std::make_shared<Internal::AsyncStateRoutine>(wait));
}

AsyncChain::Ptr AsyncChain::AddRoutineOperation(OperationDone operation) {
  return AddState(Internal::AsyncStateRoutine::ForOperation(std::move(operation)));
}

AsyncChain::Ptr AsyncChain::AsCutScene() {
  ChangeLayer(Internal::AsyncLayer::CutScene);
  return Self();
}

void AsyncChain::SetLoadingLayer() { ChangeLayer(Internal::AsyncLayer::Loading); }

void AsyncChain::ChangeLayer(Internal::AsyncLayer layer) {
  if (_context != nullptr) {
    _context->ChangeLayer(*this, layer);
  } else {
    _layer = layer;  // a chain the planner has let go of counts nowhere
  }
}

void AsyncChain::Terminate() {
  // Clearing _actualCommand is how an UpdateChain further up the stack learns that its step is
  // gone. The local pointer keeps the step alive meanwhile.
  if (const std::shared_ptr<AsyncCommandCollection> running =
          std::exchange(_actualCommand, nullptr)) {
    // Emptied first, so a state whose termination reaches back into this chain finds it settled.
    const auto commands = std::exchange(running->commands, {});
    for (const auto& command : commands) command->Terminate();
  }
  // Steps that never started leave the queue before their commands are told.
  while (_commands.Count() != 0) {
    const std::shared_ptr<AsyncCommandCollection> step = _commands.Dequeue();
    for (const auto& command : step->commands) {
      try {
        // A command marked InvokeOnTerminate still runs its action here. A throw is logged so that
        // the remaining commands are told too.
        command->ReportChainTerminated();
      } catch (...) {
        engine::Log::Error(engine::ExceptionMessage(std::current_exception()));
      }
    }
  }
}

AsyncCommandResult AsyncChain::StartStep(AsyncCommandCollection& step) {
  return RunEachCommand(step, [](AsyncCommand& command) { command.Start(); });
}

AsyncCommandResult AsyncChain::UpdateStep(AsyncCommandCollection& step) {
  return RunEachCommand(step, [](AsyncCommand& command) { command.state->Update(); });
}

void AsyncChain::ReportCompleted(AsyncCommandCollection& step) {
  for (std::size_t index = 0; index < step.commands.size();) {
    const std::shared_ptr<AsyncCommand> command = step.commands[index];
    if (!command->state->isComplete()) {
      ++index;
      continue;
    }
    // If this report terminates the chain, the step is already empty, so Remove finds nothing and
    // the loop ends.
    command->state->ReportComplete();
    step.Remove(*command);
  }
}

// One call can pass through several steps: when a step finishes, the loop starts and updates the
// next one at once. It returns when a step still has work, a command throws, the chain is
// terminated or the queue runs dry.
AsyncCommandResult AsyncChain::UpdateChain() {
  while (true) {
    if (!_actualCommand) {
      MarkComplete(_commands.Count() == 0);
      if (isComplete()) return AsyncCommandResult::Ok;
      _actualCommand = _commands.Dequeue();
      const std::shared_ptr<AsyncCommandCollection> started = _actualCommand;
      // The command that threw has left the step, but the others stay in _actualCommand and get
      // their first update on the next call.
      if (StartStep(*started) == AsyncCommandResult::Exception)
        return AsyncCommandResult::Exception;
      if (_actualCommand != started)
        return AsyncCommandResult::Ok;  // terminated from inside a command
    }
    const std::shared_ptr<AsyncCommandCollection> step = _actualCommand;
    // The update and the report below dereference the state, so commands without one must go
    // first.
    std::erase_if(step->commands,
                  [](const std::shared_ptr<AsyncCommand>& command) { return !command->state; });
    const AsyncCommandResult result = UpdateStep(*step);
    // Completed commands are reported even when another command threw during the update.
    ReportCompleted(*step);
    if (result == AsyncCommandResult::Exception) return AsyncCommandResult::Exception;
    if (_actualCommand != step)
      return AsyncCommandResult::Ok;  // terminated while updating or reporting
    if (!step->isComplete()) return AsyncCommandResult::Ok;
    _actualCommand.reset();
  }
}

}  // namespace Zarn::Core::Asyncs
