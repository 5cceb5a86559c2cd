#include "engine/runtime/main_thread_context.h"

#include <cassert>
#include <utility>

#include "engine/log/log.h"

namespace engine {

MainThreadContext& MainThreadContext::Current() {
  static MainThreadContext context;
  return context;
}

MainThreadContext::MainThreadContext() : _mainThread(std::this_thread::get_id()) {}

MainThreadContext::~MainThreadContext() {
  // Destroy leftover work outside the lock: its destructors may release tasks and frames.
  std::vector<std::function<void()>> leftover;
  {
    std::lock_guard lock(_mutex);
    leftover.swap(_pending);
  }
}

bool MainThreadContext::IsMainThread() const {
  return _mainThread.load(std::memory_order_acquire) == std::this_thread::get_id();
}

void MainThreadContext::Send(std::function<void()> work) {
  if (!IsMainThread()) {
    Log::Error("MainThreadContext::Send called off the main thread; the work was dropped");
    assert(false && "MainThreadContext::Send called off the main thread");
    return;
  }
  if (work) {
    work();
  }
}

void MainThreadContext::Post(std::function<void()> work) {
  if (!work) {
    return;
  }
  std::lock_guard lock(_mutex);
  _pending.push_back(std::move(work));
}

std::size_t MainThreadContext::Drain() {
  if (!IsMainThread()) {
    Log::Error("MainThreadContext::Drain called off the main thread");
    return 0;
  }
  if (_draining) {
    return 0;
  }
  // Swapping the queue out is what keeps work posted during this pass for the next one.
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(_mutex);
    batch.swap(_pending);
  }
  _draining = true;
  for (auto& work : batch) {
    try {
      work();
    } catch (...) {
      Log::Exception(std::current_exception());
    }
    // Release what the work captured now, not at the end of the batch.
    work = nullptr;
  }
  _draining = false;
  return batch.size();
}

std::size_t MainThreadContext::PendingCount() const {
  std::lock_guard lock(_mutex);
  return _pending.size();
}

void MainThreadContext::ResetForTests() {
  _mainThread.store(std::this_thread::get_id(), std::memory_order_release);
  _draining = false;
  // Destroyed outside the lock, and again until nothing is left: releasing dropped work (a task
  // abandoned with it, say) may post more.
  for (;;) {
    std::vector<std::function<void()>> dropped;
    {
      std::lock_guard lock(_mutex);
      if (_pending.empty()) {
        return;
      }
      dropped.swap(_pending);
    }
  }
}

}  // namespace engine
