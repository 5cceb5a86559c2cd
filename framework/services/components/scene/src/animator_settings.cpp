/*
 * Gives animators their starting cycle offset or speed. Speeds and the fixed offset are applied in
 * Awake, random offsets in Start. The offset components use animators assigned in a field, while
 * the speed components use the one on their own object.
 */
#include "engine/animation/animator.h"
#include "engine/log/log.h"
#include "framework/services/components/scene/animator_idle_offset.h"
#include "framework/services/components/scene/animator_speed.h"
#include "framework/services/components/scene/required_component.h"

namespace Zarn::Core {
namespace {

void SetOffset(const engine::Component& self, engine::Animator* animator,
               const std::string& parameter, float offset) {
  // An empty reference is logged and skipped, so in a list the remaining animators still get their
  // offsets.
  if (animator == nullptr) {
    engine::Log::Error(std::string(self.componentType().name()) + " on '" +
                       self.sceneObject().name() + "' has no animator to offset");
    return;
  }
  animator->SetFloat(parameter, offset);
}

}  // namespace

void AnimatorIdleOffset::Awake() {
  SetOffset(*this, _animator.get(), _idleCycleOffsetParameter, _idleCycleOffset);
}

void AnimatorRandomIdleOffset::Start() {
  SetOffset(*this, _animator.get(), _idleCycleOffsetParameter, _idleCycleOffset.Random());
}

void AnimatorsRandomIdleOffset::Start() {
  for (const engine::Ref<engine::Animator>& animator : _animators) {
    // Drawn inside the loop, so each animator gets its own value and a group does not move in
    // step.
    SetOffset(*this, animator.get(), _idleCycleOffsetParameter, _idleCycleOffset.Random());
  }
}

void AnimatorSpeed::Awake() {
  if (auto* animator = detail::RequiredOnObject<engine::Animator>(*this, "an Animator")) {
    animator->SetSpeed(_speed);
  }
}

void RandomAnimatorSpeed::Awake() {
  if (auto* animator = detail::RequiredOnObject<engine::Animator>(*this, "an Animator")) {
    animator->SetSpeed(_speed.Random());
  }
}

}  // namespace Zarn::Core
