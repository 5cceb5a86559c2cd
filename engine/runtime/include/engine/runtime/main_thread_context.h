#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// The main thread's synchronization context. Work posted from any thread runs on the main thread
// at the next Drain (once a frame, at the start of the frame), never inside Post and never in the
// drain that was running when it was posted.
//
// The main thread is the thread that first asks for the context; ResetForTests rebinds it.
class MainThreadContext {
 public:
  static MainThreadContext& Current();

  MainThreadContext(const MainThreadContext&) = delete;
  MainThreadContext& operator=(const MainThreadContext&) = delete;
  ~MainThreadContext();

  bool IsMainThread() const;

  // Runs the work inline on the main thread. Off the main thread it is a programming error: it
  // asserts in debug builds; otherwise it logs an error and the work is dropped, since running it
  // on the wrong thread is worse than not running it.
  void Send(std::function<void()> work);

  // Thread-safe; queues the work for the next drain.
  void Post(std::function<void()> work);

  // Main thread only. Runs the work queued before the drain began, in posting order; an exception
  // escaping one item goes to Log::Exception and the next item runs. Returns the number run.
  // A Drain called from inside drained work runs nothing (the outer drain owns the pass).
  std::size_t Drain();

  std::size_t PendingCount() const;

  // Drops pending work without running it and binds the calling thread as the main thread.
  void ResetForTests();

 private:
  MainThreadContext();

  std::atomic<std::thread::id> _mainThread;
  mutable std::mutex _mutex;
  std::vector<std::function<void()>> _pending;
  bool _draining = false;  // main thread only
};

}  // namespace engine
