/*
 * Shows and hides a piece along one of two paths, chosen at each call by _usingAnimator: driving
 * the animator's bool and states, or scaling and activating the child group. Initialize looks up
 * both targets; later calls fetch the one they need through RequireAnimator or RequireGroup, which
 * throw when it is absent. The instant calls apply the change before returning, while the async
 * ones return a promise tied to an animator state or a tween.
 */
#include "minigames/framework/objects/animated_object.h"

#include <stdexcept>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/math/vec3.h"
#include "engine/tween/ease.h"
#include "engine/tween/transform_tweens.h"
#include "framework/async/bridges/animation/animator_extension.h"
#include "framework/async/bridges/tween/tween_promise_extension.h"

namespace TuffinWickley::Minigames::Components {

namespace {

using Zarn::Core::Asyncs::AnimatorExtension;
using Zarn::Core::Asyncs::TweenPromiseExtension;

// Used both as the name of the bool parameter and as the name of the shown state, so the animator
// content must use this spelling for both.
constexpr std::string_view kVisible = "Visible";
constexpr std::string_view kHidden = "Hidden";
constexpr std::string_view kGroup = "Group";

AnimatedObject::Promise Completed() {
  const auto done = AnimatedObject::Promise::Create();
  done.SetResult();
  return done;
}

// Looks at direct children only and returns the first match, so a deeper object of the same name
// is not found. Returns null when there is none.
engine::Transform* DirectChildNamed(const engine::Transform& parent, std::string_view name) {
  for (std::size_t i = 0; i < parent.childCount(); ++i) {
    engine::Transform& child = parent.GetChild(i);
    if (child.sceneObject().name() == name) return &child;
  }
  return nullptr;
}

void ShowGroup(engine::Transform& group, bool visible) {
  group.sceneObject().SetActive(visible);
  group.SetLocalScale(visible ? engine::Vec3::one : engine::Vec3::zero);
}

}  // namespace

void AnimatedObject::Describe(engine::TypeBuilder<AnimatedObject>& b) {
  b.name(std::string(kEngineTypeName))
      .base<BaseObject>()
      .field("_id", &AnimatedObject::_id)
      .field("_index", &AnimatedObject::_index)
      .field("_keepState", &AnimatedObject::_keepState)
      .field("_usingAnimator", &AnimatedObject::_usingAnimator)
      .field("_initialVisible", &AnimatedObject::_initialVisible);
}

AnimatedObject::AnimatedObject(const AnimatedObject& other)
    : BaseObject(other),
      _id(other._id),
      _index(other._index),
      _keepState(other._keepState),
      _usingAnimator(other._usingAnimator),
      _initialVisible(other._initialVisible) {}

void AnimatedObject::Initialize(std::span<const std::any> args) {
  BaseObject::Initialize(args);
  _groupTransform = engine::Ref<engine::Transform>(DirectChildNamed(transform(), kGroup));
  _animator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
  // On this path _initialVisible is not applied; the animator's own current state stands. A
  // missing animator is accepted here and reported by the first call that needs it, as is a
  // missing group below.
  if (_usingAnimator) {
    if (engine::Animator* animator = _animator.get(); animator != nullptr && _keepState) {
      animator->SetKeepStateOnDisable(true);
      animator->Update(0.0f);  // the current state shows at once
    }
    return;
  }
  if (engine::Transform* group = _groupTransform.get()) ShowGroup(*group, _initialVisible);
}

engine::Animator& AnimatedObject::RequireAnimator() const {
  engine::Animator* animator = _animator.get();
  if (animator == nullptr) {
    throw std::logic_error("AnimatedObject '" + sceneObject().name() +
                           "': no animator (was it initialized?)");
  }
  return *animator;
}

engine::Transform& AnimatedObject::RequireGroup() const {
  engine::Transform* group = _groupTransform.get();
  if (group == nullptr) {
    throw std::logic_error("AnimatedObject '" + sceneObject().name() +
                           "': no child named \"Group\" (was it initialized?)");
  }
  return *group;
}

void AnimatedObject::Show() {
  if (_usingAnimator) {
    engine::Animator& animator = RequireAnimator();
    // Play jumps straight to the state, and the bool is set to agree with it so that transitions
    // conditioned on the bool do not lead away again. The zero-length update evaluates the
    // animator within this call.
    animator.Play(kVisible);
    animator.SetBool(kVisible, true);
    animator.Update(0.0f);
    return;
  }
  ShowGroup(RequireGroup(), true);
}

void AnimatedObject::Hide() {
  if (_usingAnimator) {
    engine::Animator& animator = RequireAnimator();
    animator.Play(kHidden);
    animator.SetBool(kVisible, false);
    animator.Update(0.0f);
    return;
  }
  ShowGroup(RequireGroup(), false);
}

// Not a coroutine, so a missing animator or group throws directly from the call.
AnimatedObject::Promise AnimatedObject::ShowAsync(float duration) {
  if (_usingAnimator) return AnimatorBool(kVisible, true, kVisible, 0);
  engine::Transform& group = RequireGroup();
  group.sceneObject().SetActive(true);
  // The group starts from zero even if it was already visible, so showing twice replays the
  // growth. OutBack overshoots a scale of one slightly before settling on it.
  group.SetLocalScale(engine::Vec3::zero);
  // The tween is the group's: it dies with it, and the promise then completes as killed.
  return TweenPromiseExtension::ToPromise(
      engine::TweenScale(group, engine::Vec3::one, duration).SetEase(engine::Ease::OutBack));
}

// A coroutine, unlike ShowAsync, because the group still has to be deactivated once the tween has
// ended.
AnimatedObject::Promise AnimatedObject::HideAsync(float duration) {
  if (_usingAnimator) {
    co_await AnimatorBool(kVisible, false, kHidden, 0);
    co_return;
  }
  engine::Transform& group = RequireGroup();
  // The group is made active and full size first, so hiding an already hidden piece plays the
  // whole shrink again. InBack swells it slightly before shrinking it.
  group.sceneObject().SetActive(true);
  group.SetLocalScale(engine::Vec3::one);
  // The group can be destroyed while the tween is awaited, so the plain reference must not be used
  // after the await; this weak one is checked instead.
  const engine::Ref<engine::Transform> shrinking(&group);
  co_await TweenPromiseExtension::ToPromise(
      engine::TweenScale(group, engine::Vec3::zero, duration).SetEase(engine::Ease::InBack));
  if (engine::Transform* gone = shrinking.get()) gone->sceneObject().SetActive(false);
}

// The shared ending of the four parameter setters, called after the parameter is set. The promise
// waits for an entry into the state, so waitState should name one that the change leads to.
AnimatedObject::Promise AnimatedObject::WaitForState(engine::Animator& animator,
                                                     std::string_view waitState, int layer) {
  if (waitState.empty()) return Completed();
  return AnimatorExtension::WaitStateEnterAsync(animator, std::string(waitState), layer);
}

AnimatedObject::Promise AnimatedObject::AnimatorTrigger(std::string_view name,
                                                        std::string_view waitState, int layer) {
  engine::Animator& animator = RequireAnimator();
  animator.SetTrigger(name);
  return WaitForState(animator, waitState, layer);
}

// HideAsync, for example, passes "Visible", false, "Hidden" and 0: the bool is cleared at once,
// and the promise completes when layer 0 enters "Hidden".
AnimatedObject::Promise AnimatedObject::AnimatorBool(std::string_view name, bool val,
                                                     std::string_view waitState, int layer) {
  engine::Animator& animator = RequireAnimator();
  animator.SetBool(name, val);
  return WaitForState(animator, waitState, layer);
}

AnimatedObject::Promise AnimatedObject::AnimatorInteger(std::string_view name, int val,
                                                        std::string_view waitState, int layer) {
  engine::Animator& animator = RequireAnimator();
  animator.SetInteger(name, val);
  return WaitForState(animator, waitState, layer);
}

// The value is written in one step, with no damping over time, and before any waiting starts.
AnimatedObject::Promise AnimatedObject::AnimatorFloat(std::string_view name, float val,
                                                      std::string_view waitState, int layer) {
  engine::Animator& animator = RequireAnimator();
  animator.SetFloat(name, val);
  return WaitForState(animator, waitState, layer);
}

}  // namespace TuffinWickley::Minigames::Components
