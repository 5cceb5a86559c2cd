#pragma once

// What an awaiter calls when the thing it stands for completes. A continuation either resumes one
// suspension of an asynchronous method or calls a plain callback. The method form refers to its
// frame without owning it: invoking it after the frame was resumed by someone else, finished or was
// collected does nothing.

#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/event/delegate.h"

namespace Zarn::Core::Asyncs {

namespace Internal {
struct FrameRecord;
}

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

  Continuation(const Continuation& other);
  Continuation(Continuation&& other) noexcept;
  Continuation& operator=(const Continuation& other);
  Continuation& operator=(Continuation&& other) noexcept;
  ~Continuation();

  // Resumes the method or calls the callback; an empty continuation does nothing.
  void operator()() const;
  explicit operator bool() const { return _frame != nullptr || static_cast<bool>(_callback); }

  // The runtime's side: the continuation of one suspension of a method's frame.
  static Continuation ForFrame(std::shared_ptr<Internal::FrameRecord> frame,
                               std::uint64_t suspension);
  Internal::FrameRecord* Frame() const { return _frame.get(); }
  std::uint64_t Suspension() const { return _suspension; }

 private:
  void Hold();
  void Drop() noexcept;

  engine::Delegate<void()> _callback;
  std::shared_ptr<Internal::FrameRecord> _frame;
  std::uint64_t _suspension = 0;
};

}  // namespace Zarn::Core::Asyncs
