/*
 * Passes a component's enabled state on to an animator's enabled flag, a BoolAnimator's value or a
 * particle system. The animator and particle switches keep the target found in Awake, while the
 * BoolAnimator is looked up at each switch.
 */
#include "engine/animation/animator.h"
#include "engine/particles/particle_modules.h"
#include "framework/services/components/scene/animator_enable_trigger.h"
#include "framework/services/components/scene/bool_animator.h"
#include "framework/services/components/scene/bool_animator_trigger.h"
#include "framework/services/components/scene/particles_trigger.h"
#include "framework/services/components/scene/required_component.h"

namespace Zarn::Core {

void AnimatorEnableTrigger::Awake() {
  _animator = detail::RequiredOnObject<engine::Animator>(*this, "an Animator");
}

void AnimatorEnableTrigger::OnEnable() { SetAnimatorEnabled(true); }
void AnimatorEnableTrigger::OnDisable() { SetAnimatorEnabled(false); }

void AnimatorEnableTrigger::SetAnimatorEnabled(bool enabled) {
  // The reference is empty when Awake found no animator, and switching then does nothing.
  if (engine::Animator* animator = _animator.get()) animator->SetEnabled(enabled);
}

void BoolAnimatorTrigger::OnEnable() { SetValue(true); }
void BoolAnimatorTrigger::OnDisable() { SetValue(false); }

void BoolAnimatorTrigger::SetValue(bool value) {
  if (auto* animator = detail::RequiredOnObject<BoolAnimator>(*this, "a BoolAnimator")) {
    animator->SetValue(value);
  }
}

void ParticlesTrigger::Awake() {
  _particleSystem = GetComponentInChildren<engine::ParticleSystem>();
  // Records whether a system was found at load; the handlers below test the reference itself.
  _isValid = static_cast<bool>(_particleSystem);
}

void ParticlesTrigger::OnEnable() {
  if (engine::ParticleSystem* system = _particleSystem.get()) system->Play(true);
}

void ParticlesTrigger::OnDisable() {
  if (engine::ParticleSystem* system = _particleSystem.get()) {
    // Ends emission without asking for the particles already out to be cleared.
    system->Stop(true, engine::ParticleStopBehavior::StopEmitting);
  }
}

}  // namespace Zarn::Core
