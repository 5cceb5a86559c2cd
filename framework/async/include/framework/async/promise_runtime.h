#pragma once

// Control over the frames of asynchronous methods (see internal/frame_registry.h for the rule that
// keeps or destroys them).

#include <cstddef>

namespace Zarn::Core::Asyncs {

class PromiseRuntime {
 public:
  // Frames of asynchronous methods alive now (running or suspended); frames already out of reach
  // are collected first when that is safe.
  static std::size_t LiveFrameCount();
  // Destroys now every suspended frame that nothing can resume any more (deferred while a runtime
  // operation or a method is running). This also happens on its own at every safe point.
  static void Collect();
  // Destroys every suspended frame, resumable or not: engine shutdown and test teardown.
  static void DestroySuspendedFlows();
};

}  // namespace Zarn::Core::Asyncs
