#pragma once

namespace Zarn::Core::Asyncs {

// Options of an action step. InvokeOnTerminate: the action still runs when the chain is terminated
// before its step started.
enum class CommandAttributes : int { None = 0, InvokeOnTerminate = 1 };

inline bool HasAttribute(CommandAttributes attributes, CommandAttributes flag) {
  return (static_cast<int>(attributes) & static_cast<int>(flag)) != 0;
}

namespace Internal {
// The layers chains belong to. The values are bits: termination selects layers by a mask.
enum class AsyncLayer : int { None = 0, Loading = 1, CutScene = 2, Game = 4 };
}  // namespace Internal

}  // namespace Zarn::Core::Asyncs
