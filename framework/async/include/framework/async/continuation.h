#pragma once

// What an awaiter calls when the thing it stands for completes. A continuation either resumes one
// suspension of an asynchronous method or calls a plain callback. The method form refers to its
// frame without owning it: invoking it after the frame was resumed by someone else, finished or was
// collected does nothing.

#include <cstdint>
#include <type_traits>
#include <utility>

#include "engine/core/event/delegate.h"

namespace Zarn::Core::Asyncs {

namespace Internal {
struct FrameRecord;
// One more (or one less) way to resume the frame's suspension exists; the last one to go makes a
// frame suspended on another awaiter a suspect, and lets the block of a destroyed frame go.
void HoldContinuation(FrameRecord& frame) noexcept;
void ReleaseContinuation(FrameRecord& frame, std::uint32_t suspension) noexcept;
}  // namespace Internal

class Continuation {
 public:
  Continuation() = default;
  Continuation(engine::Delegate<void()> callback);  // NOLINT: a callback is a continuation
  template <class Binding>
  requires(!std::is_same_v<std::remove_cvref_t<Binding>, Continuation> &&
           !std::is_same_v<std::remove_cvref_t<Binding>, engine::Delegate<void()>> &&
           std::is_constructible_v<engine::Delegate<void()>, Binding>)
      Continuation(Binding&& binding)  // NOLINT: engine::Lambda(...) and friends
      : Continuation(engine::Delegate<void()>(std::forward<Binding>(binding))) {}

  Continuation(const Continuation& other) noexcept
      : _callback(other._callback), _frame(other._frame), _suspension(other._suspension) {
    if (_frame != nullptr) Internal::HoldContinuation(*_frame);
  }
  Continuation(Continuation&& other) noexcept
      : _callback(std::move(other._callback)),
        _frame(std::exchange(other._frame, nullptr)),
        _suspension(other._suspension) {}
  Continuation& operator=(const Continuation& other) noexcept {
    if (this != &other) *this = Continuation(other);
    return *this;
  }
  Continuation& operator=(Continuation&& other) noexcept {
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
  ~Continuation() { Drop(); }

  // Resumes the method or calls the callback; an empty continuation does nothing.
  void operator()() const;
  explicit operator bool() const { return _frame != nullptr || static_cast<bool>(_callback); }

  // The runtime's side: the continuation of one suspension of a method's frame.
  static Continuation ForFrame(Internal::FrameRecord& frame, std::uint32_t suspension) noexcept {
    Internal::HoldContinuation(frame);
    return Adopt(frame, suspension);
  }
  // The same, taking over a way to resume that is counted already.
  static Continuation Adopt(Internal::FrameRecord& frame, std::uint32_t suspension) noexcept {
    Continuation continuation;
    continuation._frame = &frame;
    continuation._suspension = suspension;
    return continuation;
  }
  Internal::FrameRecord* Frame() const { return _frame; }
  std::uint32_t Suspension() const { return _suspension; }
  // Gives up the frame without letting go of its count: the caller takes it over.
  Internal::FrameRecord* Release() noexcept { return std::exchange(_frame, nullptr); }

 private:
  void Drop() noexcept {
    if (_frame != nullptr)
      Internal::ReleaseContinuation(*std::exchange(_frame, nullptr), _suspension);
  }

  engine::Delegate<void()> _callback;
  Internal::FrameRecord* _frame = nullptr;
  std::uint32_t _suspension = 0;
};

}  // namespace Zarn::Core::Asyncs
