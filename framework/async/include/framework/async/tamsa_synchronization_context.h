#pragma once

// A synchronization context whose work runs on one thread (the main thread) when its pump calls
// Update, once a frame. It can be paused: paused, it drops new work and runs nothing, and work
// queued before the pause runs after Resume. Copies share the queue and the thread, not the pause.
//
// Send from the main thread runs the work inline; from another thread it blocks until the main
// thread has run it. A failure of that work is rethrown on the sending thread (the main thread's
// drain goes on), and work removed by Clear, or left when the last context of its queue goes,
// releases its sender with Internal::SendCanceledError.
//
// Construct and destroy contexts on the main thread; Send, Post, Pause, Resume and Clear may be
// called from any thread.

#include <any>
#include <atomic>
#include <memory>
#include <thread>

#include "framework/async/internal/work_queue.h"
#include "framework/async/synchronization_context.h"

namespace Zarn::Core::Asyncs {

class TamsaSynchronizationContext final : public SynchronizationContext {
 public:
  static constexpr int kAwqInitialCapacity = 20;
  using WorkRequest = Internal::WorkRequest;

  // Work runs on the thread `mainThreadId`. The first context made while no pump lives gets the
  // pump (see Internal::SynchronizationContextComponent).
  explicit TamsaSynchronizationContext(std::thread::id mainThreadId);
  ~TamsaSynchronizationContext() override;
  TamsaSynchronizationContext(const TamsaSynchronizationContext&) = delete;
  TamsaSynchronizationContext& operator=(const TamsaSynchronizationContext&) = delete;

  void Send(SendOrPostCallback callback, std::any state) override;
  void Post(SendOrPostCallback callback, std::any state) override;
  // Shares this queue and thread; starts running, and has no pump of its own.
  std::unique_ptr<SynchronizationContext> CreateCopy() override;

  void Pause() { _paused.store(true); }
  void Resume() { _paused.store(false); }
  bool IsPaused() const { return _paused.load(); }
  // Drops every queued request without running it.
  void Clear();
  // Runs the requests queued when it starts (none while paused). Work they queue runs next time.
  void Update();

 private:
  TamsaSynchronizationContext(std::shared_ptr<Internal::WorkQueue> queue,
                              std::thread::id mainThreadId);

  std::shared_ptr<Internal::WorkQueue> _asyncWorkQueue;
  std::thread::id _mainThreadId;
  std::atomic<bool> _paused{false};  // read outside the lock by every thread
};

}  // namespace Zarn::Core::Asyncs
