#include "framework/async/bridges/animation/animator_extension.h"

#include <utility>

#include "engine/core/scene_object.h"

namespace Zarn::Core::Asyncs {

namespace {

// The wait's own promise, completing after the registration's: terminating the wait reaches the
// registration and, through it, the condition's promise.
Promise<> AwaitRegistration(Promise<> registration) { co_await registration; }

// A finish wait for the state current now. The condition is tested once here, so that this
// state counts as seen: a trigger whose transition leaves it within the coming frame would
// otherwise leave it unseen by every pass, and the wait would never end.
Promise<> WaitCurrentStateFinish(engine::Animator& animator, int stateHash, int layer) {
  auto condition =
      std::make_unique<AnimatorWaitFinishStatePromiseSource>(animator, stateHash, layer);
  condition->IsComplete();
  return AnimatorExtension::Register(animator, std::move(condition));
}

Promise<> SetTriggerFlow(engine::Ref<engine::Animator> animator, std::string trigger, int layer) {
  const engine::AnimatorStateInfo before = animator->GetCurrentStateInfo(layer);
  animator->SetTrigger(trigger);  // acts at the next evaluation: `before` is still current
  const Promise<> firstFinished = WaitCurrentStateFinish(*animator, before.fullPathHash, layer);
  co_await firstFinished;
  if (!animator) co_return;  // the animator went while its proxy stayed
  const engine::AnimatorStateInfo after = animator->GetCurrentStateInfo(layer);
  const Promise<> secondFinished = WaitCurrentStateFinish(*animator, after.fullPathHash, layer);
  co_await secondFinished;
}

}  // namespace

engine::AnimatorStateInfo AnimatorPromiseSource::CurrentState() const {
  const engine::Animator* animator = _animator.get();
  return animator != nullptr ? animator->GetCurrentStateInfo(_layer) : engine::AnimatorStateInfo{};
}

bool AnimatorPromiseSource::IsStateEqual(const engine::AnimatorStateInfo& state, int hash) {
  return state.fullPathHash == hash || state.shortNameHash == hash;
}

bool AnimatorPromiseSource::AreStateEquals(const engine::AnimatorStateInfo& a,
                                           const engine::AnimatorStateInfo& b) {
  return a.fullPathHash == b.fullPathHash || a.shortNameHash == b.shortNameHash;
}

bool AnimatorWaitStatePromiseSource::IsComplete() {
  return IsStateEqual(CurrentState(), _stateNameHash);
}

bool AnimatorWaitEnterStatePromiseSource::IsComplete() {
  const engine::AnimatorStateInfo current = CurrentState();
  if (AreStateEquals(current, _stateInfo)) return false;
  _stateInfo = current;
  return IsStateEqual(current, _waitingStateHash);
}

bool AnimatorWaitFinishStatePromiseSource::IsComplete() {
  if (IsStateEqual(CurrentState(), _waitingStateHash)) {
    _isWaitStateStart = false;
    return false;
  }
  return !_isWaitStateStart;
}

Promise<> ZarnAsyncAnimatorProxy::AddPromise(std::unique_ptr<AnimatorPromiseSource> condition) {
  const Promise<> completed = condition->promise();
  _promiseSources.push_back(std::move(condition));
  SetEnabled(true);
  co_await completed;
}

void ZarnAsyncAnimatorProxy::AfterUpdate() {
  _completePromises.clear();
  for (std::size_t i = _promiseSources.size(); i-- > 0;) {
    if (_promiseSources[i]->IsComplete()) {
      _completePromises.push_back(std::move(_promiseSources[i]));
      _promiseSources.erase(_promiseSources.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  // Completions resume flows at once, and those may register new conditions (tested next pass)
  // or even destroy this object; the found conditions are taken out first, so nothing here reads
  // the lists while a flow runs.
  std::vector<std::unique_ptr<AnimatorPromiseSource>> completing = std::move(_completePromises);
  _completePromises.clear();
  const engine::Ref<ZarnAsyncAnimatorProxy> self(this);
  for (const auto& condition : completing) condition->Complete();
  if (self && _promiseSources.empty()) SetEnabled(false);
}

Promise<> AnimatorExtension::Register(engine::Animator& animator,
                                      std::unique_ptr<AnimatorPromiseSource> condition) {
  ZarnAsyncAnimatorProxy& proxy = animator.GetOrAddComponent<ZarnAsyncAnimatorProxy>();
  return AwaitRegistration(proxy.AddPromise(std::move(condition)));
}

Promise<> AnimatorExtension::WaitStateAsync(engine::Animator& animator,
                                            const std::string& stateName, int layer) {
  return WaitStateAsync(animator, engine::Animator::StringToHash(stateName), layer);
}

Promise<> AnimatorExtension::WaitStateAsync(engine::Animator& animator, int stateHash, int layer) {
  return Register(animator,
                  std::make_unique<AnimatorWaitStatePromiseSource>(animator, stateHash, layer));
}

Promise<> AnimatorExtension::WaitStateEnterAsync(engine::Animator& animator,
                                                 const std::string& stateName, int layer) {
  return WaitStateEnterAsync(animator, engine::Animator::StringToHash(stateName), layer);
}

Promise<> AnimatorExtension::WaitStateEnterAsync(engine::Animator& animator, int stateHash,
                                                 int layer) {
  return Register(
      animator, std::make_unique<AnimatorWaitEnterStatePromiseSource>(animator, stateHash, layer));
}

Promise<> AnimatorExtension::WaitStateFinishAsync(engine::Animator& animator,
                                                  const std::string& stateName, int layer) {
  return WaitStateFinishAsync(animator, engine::Animator::StringToHash(stateName), layer);
}

Promise<> AnimatorExtension::WaitStateFinishAsync(engine::Animator& animator, int stateHash,
                                                  int layer) {
  return Register(
      animator, std::make_unique<AnimatorWaitFinishStatePromiseSource>(animator, stateHash, layer));
}

Promise<> AnimatorExtension::SetTriggerAsync(engine::Animator& animator, const std::string& trigger,
                                             int layer) {
  return SetTriggerFlow(engine::Ref<engine::Animator>(animator), trigger, layer);
}

}  // namespace Zarn::Core::Asyncs
