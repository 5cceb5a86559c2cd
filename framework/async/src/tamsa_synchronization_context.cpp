#include "framework/async/tamsa_synchronization_context.h"

#include <utility>

#include "framework/async/synchronization_context_component.h"

namespace Zarn::Core::Asyncs {

TamsaSynchronizationContext::TamsaSynchronizationContext(std::thread::id mainThreadId)
    : asyncWorkQueue_(std::make_shared<Internal::WorkQueue>(kAwqInitialCapacity)),
      mainThreadId_(mainThreadId) {
  Internal::SynchronizationContextComponent::Initialize(*this);
}

TamsaSynchronizationContext::TamsaSynchronizationContext(std::shared_ptr<Internal::WorkQueue> queue,
                                                         std::thread::id mainThreadId)
    : asyncWorkQueue_(std::move(queue)), mainThreadId_(mainThreadId) {}

TamsaSynchronizationContext::~TamsaSynchronizationContext() {
  Internal::SynchronizationContextComponent::Forget(*this);
}

void TamsaSynchronizationContext::Send(SendOrPostCallback callback, std::any state) {
  if (paused_.load()) return;
  if (std::this_thread::get_id() == mainThreadId_) {
    if (callback) callback(state);
    return;
  }
  auto waitHandle = std::make_shared<Internal::ManualResetEvent>();
  asyncWorkQueue_->Enqueue(WorkRequest(std::move(callback), std::move(state), waitHandle));
  waitHandle->Wait();  // outside the lock; rethrows the work's failure here
}

void TamsaSynchronizationContext::Post(SendOrPostCallback callback, std::any state) {
  if (paused_.load()) return;
  asyncWorkQueue_->Enqueue(WorkRequest(std::move(callback), std::move(state), nullptr));
}

std::unique_ptr<SynchronizationContext> TamsaSynchronizationContext::CreateCopy() {
  return std::unique_ptr<SynchronizationContext>(
      new TamsaSynchronizationContext(asyncWorkQueue_, mainThreadId_));
}

void TamsaSynchronizationContext::Clear() { asyncWorkQueue_->Clear(); }

void TamsaSynchronizationContext::Update() {
  if (paused_.load()) return;
  asyncWorkQueue_->Drain();
}

}  // namespace Zarn::Core::Asyncs
