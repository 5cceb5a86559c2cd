/*
 * Drives the Animator on a component's own object through a bool, a trigger or an integer
 * parameter. The plain methods look the animator up on each call and do nothing without one. The
 * two coroutines throw instead, so the failure reaches the caller through the promise. Both set
 * their parameter first and then wait for a state by name.
 */
#include <stdexcept>

#include "engine/animation/animator.h"
#include "engine/reflect/type_builder.h"
#include "framework/async/bridges/animation/animator_extension.h"
#include "framework/services/components/scene/bool_animator.h"
#include "framework/services/components/scene/required_component.h"
#include "framework/services/components/scene/state_index_animator.h"
#include "framework/services/components/scene/trigger_animator.h"

namespace Zarn::Core {
namespace {

engine::Animator* AnimatorOf(const engine::Component& self) {
  return detail::RequiredOnObject<engine::Animator>(self, "an Animator");
}

// The animator a wait runs on; without one the wait's promise fails.
engine::Animator& AnimatorToWaitOn(const engine::Component& self) {
  engine::Animator* animator = self.GetComponent<engine::Animator>();
  if (animator == nullptr) {
    throw std::runtime_error(std::string(self.componentType().name()) + " on '" +
                             self.sceneObject().name() + "' has no Animator to wait on");
  }
  return *animator;
}

}  // namespace

bool BoolAnimator::boolValue() const {
  const engine::Animator* animator = AnimatorOf(*this);
  return animator != nullptr && animator->GetBool(_boolParameter);
}

void BoolAnimator::SetValue(bool value) {
  if (engine::Animator* animator = AnimatorOf(*this)) animator->SetBool(_boolParameter, value);
}

void BoolAnimator::SetValueImmediately(bool value) {
  if (engine::Animator* animator = AnimatorOf(*this)) {
    animator->SetBool(_boolParameter, value);
    // The bool is set as well as the state played, so the parameter agrees with the state the
    // animator was sent to.
    animator->Play(value ? _trueState : _falseState);
  }
}

Asyncs::Promise<> BoolAnimator::SetValueAsync(bool value) {
  engine::Animator& animator = AnimatorToWaitOn(*this);
  // The name is copied into the coroutine, so editing the field during the wait does not change
  // what is waited for.
  const std::string state = value ? _trueState : _falseState;
  animator.SetBool(_boolParameter, value);
  co_await Asyncs::AnimatorExtension::WaitStateAsync(animator, state, 0);
}

void TriggerAnimator::Run() {
  if (engine::Animator* animator = AnimatorOf(*this)) animator->SetTrigger(_trigger);
}

Asyncs::Promise<> TriggerAnimator::RunAsync() {
  engine::Animator& animator = AnimatorToWaitOn(*this);
  const std::string state = _stateName;
  animator.SetTrigger(_trigger);
  co_await Asyncs::AnimatorExtension::WaitStateFinishAsync(animator, state, 0);
}

int StateIndexAnimator::GetStateIndex() const {
  const engine::Animator* animator = AnimatorOf(*this);
  // A missing animator reads as 0, which callers cannot tell from a real index of 0.
  return animator != nullptr ? animator->GetInteger(_stateIndexParam) : 0;
}

void StateIndexAnimator::SetStateIndex(int stateIndex) { Set(stateIndex, nullptr); }

void StateIndexAnimator::SetStateImmediately(int stateIndex, const std::string& stateName) {
  Set(stateIndex, &stateName);
}

void StateIndexAnimator::Set(int stateIndex, const std::string* playState) {
  engine::Animator* animator = AnimatorOf(*this);
  if (animator == nullptr) return;
  // Read before the write below, since afterwards the old and new index would compare equal.
  const int previous = animator->GetInteger(_stateIndexParam);
  animator->SetInteger(_stateIndexParam, stateIndex);
  if (playState != nullptr) animator->Play(*playState);
  // The event comes last, so a handler that reads the index gets the new one. Going from 2 to 2
  // raises nothing; going from 2 to 3 raises 3.
  if (stateIndex != previous && _stateIndexChanged.HasSubscribers()) {
    _stateIndexChanged.Invoke(*this, StateIndexChangedArgs(stateIndex));
  }
}

}  // namespace Zarn::Core
