#pragma once

// Waits for animator states as promises. A wait registers a condition on the animator object's
// ZarnAsyncAnimatorProxy, which tests its conditions after every frame (never inside the call
// that registers one) and completes those that hold. A state matches a wanted hash when the
// hash is its full-path hash or, failing that, its short-name hash, so a bare state name finds
// the state inside any sub-state machine.

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/animator_state_info.h"
#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "framework/async/promise.h"

namespace Zarn::Core::Asyncs {

// A condition on one layer of one animator, with the promise completed once it holds.
class AnimatorPromiseSource {
 public:
  virtual ~AnimatorPromiseSource() = default;
  AnimatorPromiseSource(const AnimatorPromiseSource&) = delete;
  AnimatorPromiseSource& operator=(const AnimatorPromiseSource&) = delete;

  const Promise<>& promise() const noexcept { return _promise; }
  // Ignored by a promise whose flow was terminated.
  void Complete() const { _promise.SetResult(); }
  // Tests the condition once.
  virtual bool IsComplete() = 0;

 protected:
  AnimatorPromiseSource(engine::Animator& animator, int layer)
      : _animator(animator), _layer(layer) {}

  // The layer's current state as the animator reports it now; an animator that is gone reports
  // no state.
  engine::AnimatorStateInfo CurrentState() const;
  static bool IsStateEqual(const engine::AnimatorStateInfo& state, int hash);
  static bool AreStateEquals(const engine::AnimatorStateInfo& a,
                             const engine::AnimatorStateInfo& b);

  engine::Ref<engine::Animator> _animator;
  int _layer;

 private:
  Promise<> _promise = Promise<>::Create();
};

// Holds while the layer's current state matches.
class AnimatorWaitStatePromiseSource final : public AnimatorPromiseSource {
 public:
  AnimatorWaitStatePromiseSource(engine::Animator& animator, int stateNameHash, int layer)
      : AnimatorPromiseSource(animator, layer), _stateNameHash(stateNameHash) {}
  bool IsComplete() override;

 private:
  int _stateNameHash;
};

// Holds at the first test at which the current state differs from the one seen last and matches;
// the state seen first is the one current when the condition is made.
class AnimatorWaitEnterStatePromiseSource final : public AnimatorPromiseSource {
 public:
  AnimatorWaitEnterStatePromiseSource(engine::Animator& animator, int waitingStateHash, int layer)
      : AnimatorPromiseSource(animator, layer),
        _waitingStateHash(waitingStateHash),
        _stateInfo(CurrentState()) {}
  bool IsComplete() override;

 private:
  int _waitingStateHash;
  engine::AnimatorStateInfo _stateInfo;
};

// Holds once the wanted state has been seen current at a test and is not current now.
class AnimatorWaitFinishStatePromiseSource final : public AnimatorPromiseSource {
 public:
  AnimatorWaitFinishStatePromiseSource(engine::Animator& animator, int waitingStateHash, int layer)
      : AnimatorPromiseSource(animator, layer), _waitingStateHash(waitingStateHash) {}
  bool IsComplete() override;

 private:
  int _waitingStateHash;
  bool _isWaitStateStart = true;
};

// The per-animator poller. Enabled while it holds conditions; it disables itself in the pass that
// empties its list and a registration enables it again. A condition stays until a test finds it
// holding, even when the flow waiting on it was terminated (its completion is then ignored).
class ZarnAsyncAnimatorProxy : public engine::Behaviour {
  ENGINE_COMPONENT(ZarnAsyncAnimatorProxy, "Zarn.Core.Asyncs.ZarnAsyncAnimatorProxy");

 public:
  ZarnAsyncAnimatorProxy() = default;
  // A copied object starts without its original's waits.
  ZarnAsyncAnimatorProxy(const ZarnAsyncAnimatorProxy& other) : Behaviour(other) {}

  // Registers the condition, enables the proxy, and completes when the condition's promise does.
  Promise<> AddPromise(std::unique_ptr<AnimatorPromiseSource> condition);

  std::size_t pendingCount() const { return _promiseSources.size(); }

 private:
  void AfterUpdate();

  std::vector<std::unique_ptr<AnimatorPromiseSource>> _promiseSources;    // registration order
  std::vector<std::unique_ptr<AnimatorPromiseSource>> _completePromises;  // this pass's finds
};

// The animator waits; `layer` is the layer index. A state name is hashed with the animator's
// own name-to-hash function.
class AnimatorExtension {
 public:
  static Promise<> WaitStateAsync(engine::Animator& animator, const std::string& stateName,
                                  int layer = 0);
  static Promise<> WaitStateAsync(engine::Animator& animator, int stateHash, int layer = 0);
  // A layer already resting in the state completes only after leaving and entering it again.
  static Promise<> WaitStateEnterAsync(engine::Animator& animator, const std::string& stateName,
                                       int layer = 0);
  static Promise<> WaitStateEnterAsync(engine::Animator& animator, int stateHash, int layer = 0);
  static Promise<> WaitStateFinishAsync(engine::Animator& animator, const std::string& stateName,
                                        int layer = 0);
  static Promise<> WaitStateFinishAsync(engine::Animator& animator, int stateHash, int layer = 0);
  // Sets the trigger; completes once the state current at the call, and then the state current
  // after that one, have both finished. Each of the two counts as seen from the moment it is
  // read, so a transition out of it within the next frame still ends its wait.
  static Promise<> SetTriggerAsync(engine::Animator& animator, const std::string& trigger,
                                   int layer = 0);

  // Hands the condition to the animator object's proxy (added when missing) and awaits it.
  static Promise<> Register(engine::Animator& animator,
                            std::unique_ptr<AnimatorPromiseSource> condition);
};

}  // namespace Zarn::Core::Asyncs
