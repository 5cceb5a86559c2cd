#include "framework/async/internal/frame_registry.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "engine/core/engine_context.h"
#include "engine/log/log.h"
#include "framework/async/internal/unhandled_error.h"

namespace Zarn::Core::Asyncs::Internal {

FrameRegistry::FrameRegistry() : _pool(SlabPool::Create(this)) { _outerRunning.reserve(64); }

FrameRegistry::~FrameRegistry() {
  DestroyAll();
  // Promises and finished frames still held from outside keep their blocks; the pool goes with
  // the last of them.
  _pool->Orphan();
}

bool FrameRegistry::OffMainThread() noexcept {
  engine::Log::Error("A promise was made, awaited or completed off the main thread");
  assert(false && "promise runtime used off the main thread");
  return false;
}

void FrameRegistry::LeaveRunningOutOfOrder(FrameRecord& frame) noexcept {
  // Its entry below the innermost (the last one, when it ran twice) goes; the one that stood
  // above it now stands for what ran before it.
  const auto found = std::find(_outerRunning.rbegin(), _outerRunning.rend(), &frame);
  if (found == _outerRunning.rend()) return;
  _outerRunning.erase(std::next(found).base());
}

void FrameRegistry::KeepCompletionError(FrameRecord& frame, std::exception_ptr error) noexcept {
  if (frame.hasCompletionError) return;
  try {
    _completionErrors.emplace_back(&frame, std::move(error));
    frame.hasCompletionError = true;
  } catch (...) {
    // Out of memory while keeping a handler's failure: the failure is lost, the method finishes.
  }
}

void FrameRegistry::ReportCompletionError(FrameRecord& frame) noexcept {
  if (std::exception_ptr error = TakeCompletionError(frame)) ReportUnhandled(std::move(error));
}

std::exception_ptr FrameRegistry::TakeCompletionError(FrameRecord& frame) noexcept {
  frame.hasCompletionError = false;
  const auto found = std::find_if(_completionErrors.begin(), _completionErrors.end(),
                                  [&](const auto& entry) { return entry.first == &frame; });
  if (found == _completionErrors.end()) return nullptr;
  std::exception_ptr error = std::move(found->second);
  _completionErrors.erase(found);
  return error;
}

void FrameRegistry::RethrowCompletionError(FrameRecord& frame) {
  std::rethrow_exception(TakeCompletionError(frame));
}

}  // namespace Zarn::Core::Asyncs::Internal
