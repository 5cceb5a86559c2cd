#include "engine/runtime/workers.h"

#include <sched.h>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {
namespace {

thread_local bool onWorkerThread = false;

// The processors this process may run on (its affinity), at least one.
int UsableProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) == 0) return std::max(CPU_COUNT(&set), 1);
  return static_cast<int>(std::max(std::thread::hardware_concurrency(), 1u));
}

class WorkerPool {
 public:
  // The file threads.
  static WorkerPool& Instance() {
    // The context is created first so that it outlives the pool, whose threads post to it.
    MainThreadContext::Current();
    static WorkerPool pool(Workers::kThreadCount);
    return pool;
  }
  // The threads that help ParallelFor: with its caller, one on every usable processor.
  static WorkerPool& Compute() {
    static WorkerPool pool(std::clamp(UsableProcessors() - 1, 1, Workers::kMaxComputeThreads));
    return pool;
  }

  int threadCount() const { return _threadCount; }

  ~WorkerPool() { Shutdown(); }

  void Submit(std::function<void()> job) {
    if (Instance()._mode.load(std::memory_order_acquire) == WorkerMode::Inline) {
      job();
      return;
    }
    if (onWorkerThread) {
      // The threads are running (this is one of them) and drain the queue before they stop.
      Enqueue(std::move(job));
      return;
    }
    std::lock_guard lifecycle(_lifecycleMutex);
    if (_threads.empty()) {
      for (int i = 0; i < _threadCount; ++i) {
        _threads.emplace_back([this] { Loop(); });
      }
    }
    Enqueue(std::move(job));
  }

  void Shutdown() {
    std::lock_guard lifecycle(_lifecycleMutex);
    if (_threads.empty()) {
      return;
    }
    {
      std::lock_guard lock(_queueMutex);
      _stopping = true;
    }
    _wake.notify_all();
    for (auto& thread : _threads) {
      thread.join();
    }
    _threads.clear();
    std::lock_guard lock(_queueMutex);
    _stopping = false;
  }

  void SetMode(WorkerMode mode) { _mode.store(mode, std::memory_order_release); }
  WorkerMode Mode() const { return _mode.load(std::memory_order_acquire); }

 private:
  explicit WorkerPool(int threads) : _threadCount(threads) {}

  void Enqueue(std::function<void()> job) {
    {
      std::lock_guard lock(_queueMutex);
      _queue.push_back(std::move(job));
    }
    _wake.notify_one();
  }

  void Loop() {
    onWorkerThread = true;
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock lock(_queueMutex);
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

  const int _threadCount;
  std::mutex _lifecycleMutex;  // start and join
  std::vector<std::thread> _threads;
  std::mutex _queueMutex;
  std::condition_variable _wake;
  std::deque<std::function<void()>> _queue;
  bool _stopping = false;
  std::atomic<WorkerMode> _mode{WorkerMode::Threaded};
};

// What the threads helping a ParallelFor share with its caller. It outlives the call: a helper
// that starts late finds no item left and touches nothing else.
struct ParallelBatch {
  std::size_t count = 0;
  const std::function<void(std::size_t)>* job = nullptr;  // valid while items are unfinished
  std::atomic<std::size_t> next{0};
  std::mutex mutex;
  std::condition_variable finished;
  std::size_t done = 0;
  std::exception_ptr error;

  // Takes and runs items until none is left.
  void Work() {
    for (;;) {
      const std::size_t index = next.fetch_add(1, std::memory_order_relaxed);
      if (index >= count) return;
      std::exception_ptr failure;
      try {
        (*job)(index);
      } catch (...) {
        failure = std::current_exception();
      }
      std::lock_guard lock(mutex);
      if (failure && !error) error = failure;
      if (++done == count) finished.notify_all();
    }
  }
};

}  // namespace

void Workers::ParallelFor(std::size_t count, const std::function<void(std::size_t)>& job) {
  if (count == 0) return;
  if (count == 1 || Mode() == WorkerMode::Inline || onWorkerThread) {
    for (std::size_t i = 0; i < count; ++i) job(i);
    return;
  }
  auto batch = std::make_shared<ParallelBatch>();
  batch->count = count;
  batch->job = &job;
  WorkerPool& compute = WorkerPool::Compute();
  const std::size_t helpers =
      std::min<std::size_t>(static_cast<std::size_t>(compute.threadCount()), count - 1);
  for (std::size_t i = 0; i < helpers; ++i) compute.Submit([batch] { batch->Work(); });
  batch->Work();
  std::unique_lock lock(batch->mutex);
  batch->finished.wait(lock, [&] { return batch->done == count; });
  if (batch->error) std::rethrow_exception(batch->error);
}

void Workers::Submit(std::function<void()> job) { WorkerPool::Instance().Submit(std::move(job)); }
void Workers::SetMode(WorkerMode mode) { WorkerPool::Instance().SetMode(mode); }
WorkerMode Workers::Mode() { return WorkerPool::Instance().Mode(); }
void Workers::Shutdown() {
  WorkerPool::Instance().Shutdown();
  WorkerPool::Compute().Shutdown();
}

int Workers::ComputeThreadCount() { return WorkerPool::Compute().threadCount(); }

}  // namespace engine
