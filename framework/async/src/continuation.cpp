#include "framework/async/continuation.h"

#include <utility>

#include "framework/async/internal/frame_registry.h"

namespace Zarn::Core::Asyncs {

Continuation::Continuation(engine::Delegate<void()> callback) : callback_(std::move(callback)) {}

Continuation Continuation::ForFrame(std::shared_ptr<Internal::FrameRecord> frame,
                                    std::uint64_t suspension) {
  Continuation continuation;
  continuation.frame_ = std::move(frame);
  continuation.suspension_ = suspension;
  continuation.Hold();
  return continuation;
}

Continuation::Continuation(const Continuation& other)
    : callback_(other.callback_), frame_(other.frame_), suspension_(other.suspension_) {
  Hold();
}

Continuation::Continuation(Continuation&& other) noexcept
    : callback_(std::move(other.callback_)),
      frame_(std::exchange(other.frame_, nullptr)),
      suspension_(other.suspension_) {}

Continuation& Continuation::operator=(const Continuation& other) {
  if (this != &other) {
    Continuation copy(other);
    *this = std::move(copy);
  }
  return *this;
}

Continuation& Continuation::operator=(Continuation&& other) noexcept {
  if (this != &other) {
    // Dropping only marks the frame for the next safe point: this continuation may live in an
    // awaiter that only that frame keeps alive.
    Drop();
    callback_ = std::move(other.callback_);
    frame_ = std::exchange(other.frame_, nullptr);
    suspension_ = other.suspension_;
  }
  return *this;
}

Continuation::~Continuation() { Drop(); }

void Continuation::operator()() const {
  if (frame_) {
    if (Internal::FrameRegistry* registry = Internal::FrameRegistry::Find())
      registry->Resume(frame_, suspension_);
  } else if (callback_) {
    callback_();
  }
}

void Continuation::Hold() {
  if (frame_) ++frame_->continuationCopies;
}

void Continuation::Drop() noexcept {
  if (!frame_) return;
  const std::shared_ptr<Internal::FrameRecord> frame = std::exchange(frame_, nullptr);
  if (--frame->continuationCopies == 0 &&
      frame->status == Internal::FrameStatus::SuspendedOnOther &&
      frame->suspension == suspension_) {
    // The last way to resume this suspension is gone; the registry looks at it at a safe point.
    if (Internal::FrameRegistry* registry = Internal::FrameRegistry::Find())
      registry->Suspect(frame);
  }
}

}  // namespace Zarn::Core::Asyncs
