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
  CompletionSourceBase(const CompletionSourceBase& other) noexcept : _promise(other._promise) {
    Core().AddSource();
  }
  // A moved-from source has no promise any more.
  CompletionSourceBase(CompletionSourceBase&& other) noexcept
      : _promise(std::move(other._promise)) {}
  CompletionSourceBase& operator=(const CompletionSourceBase& other) noexcept {
    if (this != &other) {
      other.Core().AddSource();
      if (_promise) Core().RemoveSource();
      _promise = other._promise;
    }
    return *this;
  }
  CompletionSourceBase& operator=(CompletionSourceBase&& other) noexcept {
    if (this != &other) {
      if (_promise) Core().RemoveSource();
      _promise = std::move(other._promise);
    }
    return *this;
  }
  ~CompletionSourceBase() {
    if (_promise) Core().RemoveSource();
  }

  const Promise<T>& promise() const noexcept { return _promise; }
  // Raised each time the source's promise is terminated, before the promise's own handlers. It
  // lives as long as some copy of the source does: the promise does not keep its handlers.
  engine::Event<>& terminate() const { return Core().sourceTerminate(); }

  friend bool operator==(const CompletionSourceBase& a, const CompletionSourceBase& b) noexcept {
    return a._promise == b._promise;
  }

 protected:
  CompletionSourceBase() : _promise(Promise<T>::Create()) { Core().AddSource(); }

  Promise<T> _promise;

 private:
  PromiseCore& Core() const noexcept { return *_promise.Ref().get(); }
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
