#pragma once

// The single entry through which promises run their completion on the main thread. It keeps no
// state and forwards to the engine's main-thread context: Send runs inline, Post on a later pass
// of the main loop.

#include <functional>

namespace Zarn::Core::Asyncs {

class PromiseSynchronizationContext {
 public:
  static PromiseSynchronizationContext& Current();

  void Send(std::function<void()> callback) const;
  void Post(std::function<void()> callback) const;
};

}  // namespace Zarn::Core::Asyncs
