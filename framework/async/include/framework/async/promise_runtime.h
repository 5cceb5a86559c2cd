#pragma once

// Control over the frames of asynchronous methods (see internal/frame_registry.h for the rule that
// keeps or destroys them).

#include <cstddef>

namespace Zarn::Core::Asyncs {

class PromiseRuntime {
 public:
  // Frames of asynchronous methods alive now (running or suspended).
  static std::size_t LiveFrameCount();
  // Destroys now every suspended frame that nothing can resume any more. This also happens on its
  // own whenever the runtime's outermost operation returns.
  static void Collect();
  // Destroys every suspended frame, resumable or not: engine shutdown and test teardown.
  static void DestroySuspendedFlows();
};

}  // namespace Zarn::Core::Asyncs
