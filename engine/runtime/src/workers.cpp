#include "engine/runtime/workers.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {
namespace {

thread_local bool t_on_worker_thread = false;

class WorkerPool {
 public:
  static WorkerPool& Instance() {
    // The context is created first so that it outlives the pool, whose threads post to it.
    MainThreadContext::Current();
    static WorkerPool pool;
    return pool;
  }

  ~WorkerPool() { Shutdown(); }

  void Submit(std::function<void()> job) {
    if (_mode.load(std::memory_order_acquire) == WorkerMode::Inline) {
      job();
      return;
    }
    if (t_on_worker_thread) {
      // The threads are running (this is one of them) and drain the queue before they stop.
      Enqueue(std::move(job));
      return;
    }
    std::lock_guard lifecycle(lifecycle_mutex_);
    if (_threads.empty()) {
      for (int i = 0; i < Workers::kThreadCount; ++i) {
        _threads.emplace_back([this] { Loop(); });
      }
    }
    Enqueue(std::move(job));
  }

  void Shutdown() {
    std::lock_guard lifecycle(lifecycle_mutex_);
    if (_threads.empty()) {
      return;
    }
    {
      std::lock_guard lock(queue_mutex_);
      _stopping = true;
    }
    _wake.notify_all();
    for (auto& thread : _threads) {
      thread.join();
    }
    _threads.clear();
    std::lock_guard lock(queue_mutex_);
    _stopping = false;
  }

  void SetMode(WorkerMode mode) { _mode.store(mode, std::memory_order_release); }
  WorkerMode Mode() const { return _mode.load(std::memory_order_acquire); }

 private:
  WorkerPool() = default;

  void Enqueue(std::function<void()> job) {
    {
      std::lock_guard lock(queue_mutex_);
      _queue.push_back(std::move(job));
    }
    _wake.notify_one();
  }

  void Loop() {
    t_on_worker_thread = true;
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock lock(queue_mutex_);
        _wake.wait(lock, [this] { return _stopping || !_queue.empty(); });
        if (_queue.empty()) {
          return;  // stopping, and every queued job has run
        }
        job = std::move(_queue.front());
        _queue.pop_front();
      }
      job();  // Run() wraps each job in its own catch
    }
  }

  std::mutex lifecycle_mutex_;  // start and join
  std::vector<std::thread> _threads;
  std::mutex queue_mutex_;
  std::condition_variable _wake;
  std::deque<std::function<void()>> _queue;
  bool _stopping = false;
  std::atomic<WorkerMode> _mode{WorkerMode::Threaded};
};

}  // namespace

void Workers::Submit(std::function<void()> job) { WorkerPool::Instance().Submit(std::move(job)); }
void Workers::SetMode(WorkerMode mode) { WorkerPool::Instance().SetMode(mode); }
WorkerMode Workers::Mode() { return WorkerPool::Instance().Mode(); }
void Workers::Shutdown() { WorkerPool::Instance().Shutdown(); }

}  // namespace engine
