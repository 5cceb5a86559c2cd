/*
 * Lets other threads hand work to the main thread through a queue that Update drains. Send runs
 * inline on the main thread and elsewhere blocks until its work has run or been dropped; Post
 * queues and returns. While paused, both discard new work and Update leaves the queue untouched.
 * Copies share the queue but do not register with the pump.
 */
#include "framework/async/tamsa_synchronization_context.h"

#include <utility>

#include "framework/async/synchronization_context_component.h"

namespace Zarn::Core::Asyncs {

TamsaSynchronizationContext::TamsaSynchronizationContext(std::thread::id mainThreadId)
    : _asyncWorkQueue(std::make_shared<Internal::WorkQueue>(kAwqInitialCapacity)),
      _mainThreadId(mainThreadId) {
  Internal::SynchronizationContextComponent::Initialize(*this);
}

TamsaSynchronizationContext::TamsaSynchronizationContext(std::shared_ptr<Internal::WorkQueue> queue,
                                                         std::thread::id mainThreadId)
    : _asyncWorkQueue(std::move(queue)), _mainThreadId(mainThreadId) {}

TamsaSynchronizationContext::~TamsaSynchronizationContext() {
  Internal::SynchronizationContextComponent::Forget(*this);
}

void TamsaSynchronizationContext::Send(SendOrPostCallback callback, std::any state) {
  if (_paused.load()) return;
  // Queuing here would deadlock: the main thread would wait for work that its own Update has to
  // run.
  if (std::this_thread::get_id() == _mainThreadId) {
    if (callback) callback(state);
    return;
  }
  auto waitHandle = std::make_shared<Internal::ManualResetEvent>();
  // If Clear drops the request unrun, the request's destructor signals the handle and the sender
  // gets a SendCanceledError.
  _asyncWorkQueue->Enqueue(WorkRequest(std::move(callback), std::move(state), waitHandle));
  waitHandle->Wait();  // outside the lock; rethrows the work's failure here
}

void TamsaSynchronizationContext::Post(SendOrPostCallback callback, std::any state) {
  if (_paused.load()) return;
  _asyncWorkQueue->Enqueue(WorkRequest(std::move(callback), std::move(state), nullptr));
}

std::unique_ptr<SynchronizationContext> TamsaSynchronizationContext::CreateCopy() {
  return std::unique_ptr<SynchronizationContext>(
      new TamsaSynchronizationContext(_asyncWorkQueue, _mainThreadId));
}

void TamsaSynchronizationContext::Clear() { _asyncWorkQueue->Clear(); }

void TamsaSynchronizationContext::Update() {
  if (_paused.load()) return;
  _asyncWorkQueue->Drain();
}

}  // namespace Zarn::Core::Asyncs
