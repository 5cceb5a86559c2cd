#pragma once

// A handle on one load of an asset by address. Every successful LoadAssetAsync counts one load of
// its address until the handle is released (Assets::Release), whatever its outcome.
//
// The handle is done in the frame the asset system's latency says (Assets::SetLoadLatencyFrames),
// in that frame's platform pump; with latency 0 it is done when the call returns. Handles are
// cheap to copy and share the load; a routine can wait on one and the framework turns one into a
// promise (isDone, progress, Completed).

#include <exception>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/event/event.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace engine {

enum class LoadStatus { None, Succeeded, Failed };

template <class T>
class LoadHandle;

namespace detail {

// What the handles of one load share. The asset system fills it in on the main thread.
struct LoadState {
  struct Listeners {
    virtual ~Listeners() = default;
    virtual void Raise(const std::shared_ptr<LoadState>& state) = 0;
    std::type_index type = typeid(void);
  };

  std::string address;
  bool done = false;
  bool released = false;
  LoadStatus status = LoadStatus::None;
  float progress = 0.0f;
  Ref<Object> result;
  std::string error;
  std::exception_ptr exception;
  // Completed handlers, one list per handle type they were added through.
  std::vector<std::unique_ptr<Listeners>> listeners;

  // Marks the load done and raises Completed, once.
  static void Finish(const std::shared_ptr<LoadState>& state);
};

template <class T>
struct TypedListeners final : LoadState::Listeners {
  TypedListeners() { type = typeid(T); }
  void Raise(const std::shared_ptr<LoadState>& state) override;
  Event<LoadHandle<T>&> event;
};

// Whether a loaded asset is a T: the check a typed load makes of what it got. Any asset is an
// Object, which needs no cast (and a cast to it would compare a reference's address with null).
template <class T>
bool IsAssetOf(Object& asset) {
  if constexpr (std::is_same_v<T, Object>) {
    return true;
  } else {
    return dynamic_cast<T*>(&asset) != nullptr;
  }
}

}  // namespace detail

template <class T>
class LoadHandle {
 public:
  // `Completed += handler` runs the handler, with a handle on the load, in the frame the load
  // finishes; a handler added to a finished load runs at once, inside the call.
  class CompletedEvent {
   public:
    CompletedEvent& operator+=(Delegate<void(LoadHandle&)> handler) {
      const std::shared_ptr<detail::LoadState>& state = _owner->_state;
      if (!state || !handler) return *this;
      if (state->done) {
        LoadHandle handle(state);
        handler(handle);
        return *this;
      }
      Listeners(*state).event += std::move(handler);
      return *this;
    }
    CompletedEvent& operator-=(const Delegate<void(LoadHandle&)>& handler) {
      if (const auto& state = _owner->_state) Listeners(*state).event -= handler;
      return *this;
    }

   private:
    friend class LoadHandle;
    explicit CompletedEvent(LoadHandle& owner) : _owner(&owner) {}
    static detail::TypedListeners<T>& Listeners(detail::LoadState& state) {
      for (const auto& each : state.listeners) {
        if (each->type == typeid(T)) return static_cast<detail::TypedListeners<T>&>(*each);
      }
      state.listeners.push_back(std::make_unique<detail::TypedListeners<T>>());
      return static_cast<detail::TypedListeners<T>&>(*state.listeners.back());
    }
    LoadHandle* _owner;
  };

  // An empty handle: not valid, never done.
  LoadHandle() : Completed(*this) {}
  explicit LoadHandle(std::shared_ptr<detail::LoadState> state)
      : Completed(*this), _state(std::move(state)) {}
  LoadHandle(const LoadHandle& other) : Completed(*this), _state(other._state) {}
  // A handle of another asset type on the same load.
  template <class U>
  requires(!std::is_same_v<U, T>) explicit LoadHandle(const LoadHandle<U>& other)
      : Completed(*this), _state(other.state()) {}
  LoadHandle& operator=(const LoadHandle& other) {
    _state = other._state;
    return *this;
  }
  ~LoadHandle() = default;

  bool IsValid() const { return _state != nullptr; }
  bool IsDone() const { return _state != nullptr && _state->done; }
  bool isDone() const { return IsDone(); }
  LoadStatus Status() const { return _state != nullptr ? _state->status : LoadStatus::None; }
  // The asset once the load succeeded; missing before, after a failure, and once the asset is
  // unloaded.
  Ref<T> Result() const {
    if (_state == nullptr || _state->status != LoadStatus::Succeeded) return {};
    return Ref<T>(dynamic_cast<T*>(_state->result.get()));
  }
  // 0 to 1; 1 once done.
  float PercentComplete() const { return _state != nullptr ? _state->progress : 0.0f; }
  float progress() const { return PercentComplete(); }
  // A failed load's ContentError (its message names the address), rethrown unchanged; null
  // otherwise.
  std::exception_ptr OperationException() const {
    return _state != nullptr ? _state->exception : nullptr;
  }
  const std::string& error() const {
    static const std::string none;
    return _state != nullptr ? _state->error : none;
  }
  const std::string& address() const {
    static const std::string none;
    return _state != nullptr ? _state->address : none;
  }

  friend bool operator==(const LoadHandle& a, const LoadHandle& b) { return a._state == b._state; }

  CompletedEvent Completed;

  // For the asset system.
  const std::shared_ptr<detail::LoadState>& state() const { return _state; }

 private:
  std::shared_ptr<detail::LoadState> _state;
};

template <class T>
void detail::TypedListeners<T>::Raise(const std::shared_ptr<LoadState>& state) {
  Event<LoadHandle<T>&> handlers = std::move(event);
  event.Clear();
  LoadHandle<T> handle(state);
  handlers.Invoke(handle);
}

}  // namespace engine
