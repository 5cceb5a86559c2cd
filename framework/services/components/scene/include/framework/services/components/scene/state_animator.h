#pragma once

// A typed state (an enum, say) mapped to the index parameter of the animator on the object: each
// entry of the table names a state value, the animator state that shows it and the index that
// selects that state. The state lives in the animator and is read back from its index.
//
// A concrete animator derives from StateAnimator<T, Info>, with Info deriving from
// StateAnimatorInfo<T>, and describes its fields for content.

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/event/event.h"
#include "engine/core/object.h"
#include "framework/services/components/scene/required_component.h"

namespace Zarn::Core {

template <class T>
class StateAnimatorInfo {
 public:
  const T& state() const { return _state; }
  const std::string& stateName() const { return _stateName; }
  int stateIndex() const { return _stateIndex; }

  T _state{};
  std::string _stateName;
  int _stateIndex = 0;

 protected:
  StateAnimatorInfo() = default;
  StateAnimatorInfo(T state, std::string stateName, int stateIndex)
      : _state(std::move(state)), _stateName(std::move(stateName)), _stateIndex(stateIndex) {}
};

template <class T>
struct StateChangedArgs {
  explicit StateChangedArgs(T value) : state(std::move(value)) {}
  const T state;
};

// The sender is the state animator.
template <class T>
using StateChangedEvent = engine::Event<engine::Object&, const StateChangedArgs<T>&>;

template <class T, class TStateInfo>
class StateAnimator : public engine::Behaviour {
  static_assert(std::is_base_of_v<StateAnimatorInfo<T>, TStateInfo>);

 public:
  // The first entry showing this animator state (names compare exactly), or nullptr.
  const TStateInfo* FindStateInfo(const std::string& stateName) const {
    for (const TStateInfo& info : _stateInfos) {
      if (info.stateName() == stateName) return &info;
    }
    return nullptr;
  }

  // The first entry of this state value, or nullptr.
  const TStateInfo* GetStateInfo(const T& state) const {
    for (const TStateInfo& info : _stateInfos) {
      if (info.state() == state) return &info;
    }
    return nullptr;
  }

  // The state of the first entry with the animator's current index; T{} when none has it.
  T GetState() const {
    const engine::Animator* animator = Animator();
    const int index = animator != nullptr ? animator->GetInteger(_stateIndexParam) : 0;
    for (const TStateInfo& info : _stateInfos) {
      if (info.stateIndex() == index) return info.state();
    }
    return T{};
  }

  // A state no entry lists changes nothing.
  void SetState(const T& state) { Set(state, false); }
  // The same, showing the entry's animator state at once.
  void SetStateImmediately(const T& state) { Set(state, true); }

  StateChangedEvent<T>& stateChanged() { return _stateChanged; }

  std::string _stateIndexParam = "StateIndex";
  std::vector<TStateInfo> _stateInfos;

 protected:
  StateAnimator() = default;
  // A copy starts without its original's listeners.
  StateAnimator(const StateAnimator& other)
      : engine::Behaviour(other),
        _stateIndexParam(other._stateIndexParam),
        _stateInfos(other._stateInfos) {}

 private:
  engine::Animator* Animator() const {
    return detail::RequiredOnObject<engine::Animator>(*this, "an Animator");
  }

  void Set(const T& state, bool immediately) {
    engine::Animator* animator = Animator();
    if (animator == nullptr) return;
    const T previous = GetState();
    const TStateInfo* info = GetStateInfo(state);
    if (info == nullptr) return;
    animator->SetInteger(_stateIndexParam, info->stateIndex());
    if (immediately) animator->Play(info->stateName());
    if (previous == state) return;
    if (_stateChanged.HasSubscribers()) _stateChanged.Invoke(*this, StateChangedArgs<T>(state));
  }

  StateChangedEvent<T> _stateChanged;
};

}  // namespace Zarn::Core
