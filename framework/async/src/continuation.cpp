#include "framework/async/continuation.h"

#include <utility>

#include "framework/async/internal/frame_registry.h"

namespace Zarn::Core::Asyncs {

Continuation::Continuation(engine::Delegate<void()> callback) : _callback(std::move(callback)) {}

Continuation Continuation::ForFrame(std::shared_ptr<Internal::FrameRecord> frame,
                                    std::uint64_t suspension) {
  Continuation continuation;
  continuation._frame = std::move(frame);
  continuation._suspension = suspension;
  continuation.Hold();
  return continuation;
}

Continuation::Continuation(const Continuation& other)
    : _callback(other._callback), _frame(other._frame), _suspension(other._suspension) {
  Hold();
}

Continuation::Continuation(Continuation&& other) noexcept
    : _callback(std::move(other._callback)),
      _frame(std::exchange(other._frame, nullptr)),
      _suspension(other._suspension) {}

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
    _callback = std::move(other._callback);
    _frame = std::exchange(other._frame, nullptr);
    _suspension = other._suspension;
  }
  return *this;
}

Continuation::~Continuation() { Drop(); }

void Continuation::operator()() const {
  if (_frame) {
    Internal::FrameRegistry::Instance().Resume(_frame, _suspension);
  } else if (_callback) {
    _callback();
  }
}

void Continuation::Hold() {
  if (_frame) ++_frame->continuationCopies;
}

void Continuation::Drop() noexcept {
  if (!_frame) return;
  const std::shared_ptr<Internal::FrameRecord> frame = std::exchange(_frame, nullptr);
  if (--frame->continuationCopies == 0 &&
      frame->status == Internal::FrameStatus::SuspendedOnOther &&
      frame->suspension == _suspension) {
    // The last way to resume this suspension is gone; the registry looks at it at a safe point.
    Internal::FrameRegistry::Instance().Suspect(frame);
  }
}

}  // namespace Zarn::Core::Asyncs
