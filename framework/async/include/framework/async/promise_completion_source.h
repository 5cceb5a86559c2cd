#pragma once

// A promise completed by game code: every wait for a tap, a drop or a tutorial step is one of these
// held in a field. Copies refer to the same source and promise; "a field holding no source" is an
// empty std::optional.

#include <optional>
#include <utility>

#include "engine/core/event/event.h"
#include "framework/async/promise.h"

namespace Zarn::Core::Asyncs {

namespace Internal {

template <class T>
class CompletionSourceBase {
 public:
  const Promise<T>& promise() const noexcept { return _promise; }
  // Raised each time the source's promise is terminated.
  engine::Event<>& terminate() const { return *_terminate; }

  friend bool operator==(const CompletionSourceBase& a, const CompletionSourceBase& b) noexcept {
    return a._promise == b._promise;
  }

 protected:
  CompletionSourceBase()
      : _promise(Promise<T>::Create()), _terminate(std::make_shared<engine::Event<>>()) {
    // The source hears of termination through the promise's own event; a weak capture keeps
    // the promise from owning the source.
    std::weak_ptr<engine::Event<>> weak = _terminate;
    _promise.terminate() += engine::Lambda([weak] {
      if (auto event = weak.lock()) event->Invoke();
    });
  }

  Promise<T> _promise;
  std::shared_ptr<engine::Event<>> _terminate;
};

}  // namespace Internal

template <class T = void>
class PromiseCompletionSource : public Internal::CompletionSourceBase<T> {
 public:
  PromiseCompletionSource() = default;  // a new source with a new pending promise

  // Completes the promise; ignored once the promise was terminated.
  void SetResult(T value) const { this->_promise.SetResult(std::move(value)); }

  // Empties the field first, then completes the promise of the source it held, if any.
  static void SafeCompleteAndNull(std::optional<PromiseCompletionSource>& completion, T result) {
    std::optional<PromiseCompletionSource> taken = std::exchange(completion, std::nullopt);
    if (taken) taken->SetResult(std::move(result));
  }
};

template <>
class PromiseCompletionSource<void> : public Internal::CompletionSourceBase<void> {
 public:
  PromiseCompletionSource() = default;

  void SetResult() const { _promise.SetResult(); }

  static void SafeCompleteAndNull(std::optional<PromiseCompletionSource>& completion) {
    std::optional<PromiseCompletionSource> taken = std::exchange(completion, std::nullopt);
    if (taken) taken->SetResult();
  }
};

}  // namespace Zarn::Core::Asyncs
