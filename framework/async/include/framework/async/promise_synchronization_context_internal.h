#pragma once

// A plain locked work queue with one process-wide instance, run on the main thread by a
// PromiseSynchronizationContextComponent in the scene. Send runs the work at once on the calling
// thread; Post queues it for the next Update. Thread-safe.

#include <any>
#include <cstddef>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "framework/async/internal/work_queue.h"
#include "framework/async/synchronization_context.h"

namespace Zarn::Core::Asyncs {

class PromiseSynchronizationContextInternal {
 public:
  using WorkRequest = Internal::WorkRequest;

  static PromiseSynchronizationContextInternal& Current();

  PromiseSynchronizationContextInternal() = default;
  PromiseSynchronizationContextInternal(const PromiseSynchronizationContextInternal&) = delete;
  PromiseSynchronizationContextInternal& operator=(const PromiseSynchronizationContextInternal&) =
      delete;

  void Send(const SendOrPostCallback& callback, const std::any& state) const;
  void Post(SendOrPostCallback callback, std::any state);
  // Runs the requests queued when it starts; work they queue runs next time.
  void Update();
  std::size_t PendingCount() const { return _asyncWorkQueue.Count(); }

  // Drops queued work (tests start from an empty queue).
  void ResetForTests() { _asyncWorkQueue.Clear(); }

 private:
  Internal::WorkQueue _asyncWorkQueue;
};

// Pumps PromiseSynchronizationContextInternal::Current() once a frame.
class PromiseSynchronizationContextComponent final : public engine::Behaviour {
  ENGINE_COMPONENT(PromiseSynchronizationContextComponent,
                   "Zarn.Core.Asyncs.PromiseSynchronizationContextComponent");

 private:
  void Update();
};

}  // namespace Zarn::Core::Asyncs
