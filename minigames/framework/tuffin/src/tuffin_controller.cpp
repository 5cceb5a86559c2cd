/*
 * Makes the character speak, react, walk and scale by pairing animator parameters with promises
 * that wait for states, audio or tweens. Speak and SpeakLong share SpeakCore, which waits for the
 * animator, starts a routine that poses and plays the line, and then awaits `_speakingTask`, which
 * the audio state's completion handler resolves. `_generation` rises with each such speech, and
 * code that resumes after a wait compares its own number with it before touching shared state.
 * SpeakArmUp drives the animator and audio by itself, outside that tracking.
 */
#include "minigames/framework/tuffin/tuffin_controller.h"

#include <stdexcept>
#include <utility>

#include "engine/core/engine_context.h"
#include "engine/core/scene_object.h"
#include "engine/math/vec3.h"
#include "engine/tween/ease.h"
#include "engine/tween/transform_tweens.h"
#include "framework/async/async_state_awaiter.h"
#include "framework/async/bridges/animation/animator_extension.h"
#include "framework/async/bridges/tween/tween_promise_extension.h"
#include "framework/async/promise_extension.h"
#include "framework/async/timeline.h"

namespace TuffinWickley::Minigames::Components {

namespace {

using Zarn::Core::Asyncs::AnimatorExtension;
using Zarn::Core::Asyncs::AsyncState;
using Zarn::Core::Asyncs::PromiseCompletionSource;
using Zarn::Core::Asyncs::Timeline;
using Zarn::Core::Asyncs::TweenPromiseExtension;

// These serve as animator parameters, state names or both, so they must match the graph's spelling
// exactly.
constexpr std::string_view kIdling = "Idling";
constexpr std::string_view kArmUp = "ArmUp";
constexpr std::string_view kThink = "Think";
constexpr std::string_view kMoving = "Moving";
constexpr std::string_view kBeardShaking = "BeardShaking";
constexpr std::string_view kCorrect = "Correct";
constexpr std::string_view kWrong = "Wrong";
constexpr float kAnimatorPollSeconds = 0.1f;
constexpr float kEmptyArmUpSeconds = 1.0f;
constexpr float kMoveSeconds = 0.5f;
constexpr float kScaleSeconds = 0.5f;

// The "ArmUp" parameter id, hashed once in each engine.
struct TuffinAnimatorIds {
  int armUp = engine::Animator::StringToHash(kArmUp);
};

// The first call in an engine stores the id in that engine's context, and later calls find it
// there.
int ArmUpId() {
  engine::EngineContext& context = engine::EngineContext::Required();
  if (const TuffinAnimatorIds* ids = context.Find<TuffinAnimatorIds>()) return ids->armUp;
  return context.Emplace<TuffinAnimatorIds>().armUp;
}

// A value outside the enum falls through to "Default" as well.
std::string_view TypeName(TuffinSpeakingType type) {
  switch (type) {
    case TuffinSpeakingType::ArmUp:
      return "ArmUp";
    case TuffinSpeakingType::ArmsLocked:
      return "ArmsLocked";
    case TuffinSpeakingType::Default:
      break;
  }
  return "Default";
}

}  // namespace

// ArmUp gives "SpeakingArmUp", which SpeakArmUp uses both as the bool it raises and as the state
// it waits for.
std::string SpeakingTypeKey(TuffinSpeakingType type) {
  return std::string(TuffinController::kSpeakingKey) + std::string(TypeName(type));
}

void SpeakingParams::Describe(engine::TypeBuilder<SpeakingParams>& b) {
  b.name(std::string(kTypeName))
      .field("type", &SpeakingParams::type)
      .field("duration", &SpeakingParams::duration);
}

void TuffinController::Describe(engine::TypeBuilder<TuffinController>& b) {
  b.name(std::string(kEngineTypeName))
      .field("initiallyVisible", &TuffinController::_initiallyVisible)
      .field("showPencils", &TuffinController::_showPencils)
      .field("longSpeakingAnimationsParams", &TuffinController::_longSpeakingAnimationsParams)
      .field("root", &TuffinController::_root)
      .field("animator", &TuffinController::_animator)
      .field("sortingGroup", &TuffinController::_sortingGroup)
      .inject("Inject", &TuffinController::Inject);
}

// The current line, routine, audio state and task are left at their defaults, so the copy can
// neither end nor unsubscribe the original's speech. The audio controller is carried over, so the
// copy can speak without another Inject.
TuffinController::TuffinController(const TuffinController& other)
    : engine::Behaviour(other),
      _initiallyVisible(other._initiallyVisible),
      _showPencils(other._showPencils),
      _longSpeakingAnimationsParams(other._longSpeakingAnimationsParams),
      _root(other._root),
      _animator(other._animator),
      _sortingGroup(other._sortingGroup),
      _audioController(other._audioController) {}

void TuffinController::Inject(Controllers::AudioControllerBase& audioController) {
  _audioController = engine::Ref<Controllers::AudioControllerBase>(&audioController);
}

// With pencils the idle state is "IdlingWithPencils"; waiting for plain "Idling" would then watch
// the wrong state.
std::string TuffinController::IdlingKey() const {
  return _showPencils ? std::string(kIdling) + std::string(kPencilsKey) : std::string(kIdling);
}

// Looks the Ref up anew on each call. Coroutines call it again after a wait, since the animator
// may have been destroyed meanwhile.
engine::Animator& TuffinController::RequireAnimator() const {
  engine::Animator* animator = _animator.get();
  if (animator == nullptr) {
    throw std::logic_error("TuffinController '" + sceneObject().name() + "': no animator");
  }
  return *animator;
}

engine::Transform& TuffinController::RequireRoot() const {
  engine::Transform* root = _root.get();
  if (root == nullptr) {
    throw std::logic_error("TuffinController '" + sceneObject().name() + "': no root");
  }
  return *root;
}

// Needs a live animator with a graph on an active object, so a character that is switched off
// counts as not ready.
bool TuffinController::AnimatorInitialized() const {
  const engine::Animator* animator = _animator.get();
  return animator != nullptr && animator->graph() != nullptr && animator->isActiveAndEnabled();
}

// Polls every 0.1 seconds without a time limit, so the caller goes on only once the animator is
// ready.
TuffinController::Promise TuffinController::WaitAnimatorInitialized() {
  while (!AnimatorInitialized()) co_await Timeline::Delay(kAnimatorPollSeconds);
}

void TuffinController::Initialize() {
  if (engine::Transform* root = _root.get()) root->sceneObject().SetActive(_initiallyVisible);
  if (_showPencils) {
    // Not awaited: Initialize returns while the wait for the animator goes on by itself.
    Zarn::Core::Asyncs::PromiseExtension::Promise(
        sceneObject(), engine::Bind(this, &TuffinController::WhenPencilsReady));
  }
}

TuffinController::Promise TuffinController::WhenPencilsReady() {
  co_await WaitAnimatorInitialized();
  RequireAnimator().SetTrigger(kPencilsKey);
}

void TuffinController::SetTypeFlag(TuffinSpeakingType type, bool val) {
  RequireAnimator().SetBool(SpeakingTypeKey(type), val);
}

TuffinController::Promise TuffinController::Speak(const AudioConfig* audioConfig,
                                                  TuffinSpeakingType speakingType) {
  co_await SpeakCore(audioConfig, Routine::Short, speakingType);
}

TuffinController::Promise TuffinController::SpeakLong(const AudioConfig* audioConfig) {
  co_await SpeakCore(audioConfig, Routine::Long, TuffinSpeakingType::Default);
}

// Runs one tracked speech from claim to idle pose. The bookkeeping up to the first wait happens in
// one go, so a later call always finds a consistent current speech to take over.
Zarn::Core::Asyncs::Promise<bool> TuffinController::SpeakCore(const AudioConfig* audioConfig,
                                                              Routine routine,
                                                              TuffinSpeakingType speakingType) {
  // Asking again for the current line returns at once and leaves it running. A null line while
  // nothing is spoken ends here too, because null is also the resting value.
  if (audioConfig == _currentAudioConfig) co_return false;
  _currentAudioConfig = audioConfig;
  const std::uint64_t generation = ++_generation;
  // The speech this one takes over ends now, without touching what this one is about to use.
  ReleaseSpeakingState();
  // Ends a long speech's pose cycle, which would otherwise go on switching flags under the new
  // line.
  StopSpeakingRoutine();
  // SetResult may resume the earlier SpeakCore right here. The number has already been raised, so
  // that call sees it was superseded and returns without FinishSpeaking, which would clear the new
  // line.
  if (auto superseded = std::exchange(_speakingTask, std::nullopt)) superseded->SetResult();

  while (!AnimatorInitialized()) {
    co_await Timeline::Delay(kAnimatorPollSeconds);
    // Another speech may have begun during the delay; it owns the animator now.
    if (generation != _generation) co_return false;
  }
  engine::Animator& animator = RequireAnimator();
  animator.SetBool(kSpeakingKey, true);
  _speakingRoutine =
      StartRoutine(routine == Routine::Short ? ShortSpeaking(audioConfig, speakingType)
                                             : LongSpeaking(audioConfig));
  PromiseCompletionSource<> task;
  _speakingTask = task;
  // Awaits through the local copy, because the handler or a later speech may empty the member
  // before this resumes.
  co_await task.promise();
  // Reached when the line ends or when another speech takes over; in the second case the cleanup
  // belongs to the newer one.
  if (generation != _generation) co_return false;
  _speakingTask.reset();
  // The flags have to drop before the wait below, or the animator would have no reason to return
  // to idle. If the speech was already finished from outside, this does nothing.
  FinishSpeaking();
  // Looked up again, as the animator may be gone after the length of a line.
  if (engine::Animator* still = _animator.get()) {
    co_await AnimatorExtension::WaitStateAsync(*still, IdlingKey(), 0);
  }
  co_return true;
}

void TuffinController::PlayLine(const AudioConfig* audioConfig, std::uint64_t generation) {
  Controllers::AudioControllerBase* audio = _audioController.get();
  _speakingState = audio != nullptr ? audio->PlayAsync(audioConfig, true) : nullptr;
  if (_speakingState == nullptr) {
    // Nothing plays the line: the speech ends as a line that ended at once.
    if (_speakingTask && generation == _generation) _speakingTask->SetResult();
    return;
  }
  // The handler holds a Ref instead of `this`, so a line that completes after the character was
  // destroyed finds null and stops.
  const engine::Ref<TuffinController> self(this);
  // Kept in a member because ReleaseSpeakingState needs the same delegate to unsubscribe it.
  _speakingStateHandler = engine::Lambda([self, generation] {
    TuffinController* tuffin = self.get();
    if (tuffin == nullptr || generation != tuffin->_generation) return;
    tuffin->ReleaseSpeakingState();
    // The member is emptied before SetResult, since the resumed code may start another speech and
    // store a new task there.
    if (auto task = std::exchange(tuffin->_speakingTask, std::nullopt)) task->SetResult();
  });
  _speakingState->onComplete += _speakingStateHandler;
}

// Only detaches the handler; the audio itself plays on until something stops it. The exchange
// makes a second call do nothing.
void TuffinController::ReleaseSpeakingState() {
  if (auto state = std::exchange(_speakingState, nullptr))
    state->onComplete -= _speakingStateHandler;
}

// The flag stays raised after the routine returns and is lowered by FinishSpeaking.
engine::Routine TuffinController::ShortSpeaking(const AudioConfig* audioConfig,
                                                TuffinSpeakingType speakingType) {
  SetTypeFlag(speakingType, true);
  PlayLine(audioConfig, _generation);
  co_return;
}

// The line starts before the poses, so an empty pose list still speaks, just without pose flags.
engine::Routine TuffinController::LongSpeaking(const AudioConfig* audioConfig) {
  PlayLine(audioConfig, _generation);
  if (_longSpeakingAnimationsParams.empty()) co_return;
  // Has no end of its own: three poses run 0, 1, 2, 0 and so on until StopSpeakingRoutine stops
  // the routine.
  for (std::size_t i = 0;; i = (i + 1) % _longSpeakingAnimationsParams.size()) {
    // Copied, so the flag lowered after the wait is the one raised before it, even if the list was
    // replaced in between.
    const SpeakingParams params = _longSpeakingAnimationsParams[i];
    SetTypeFlag(params.type, true);
    co_await engine::Wait::Seconds(params.duration);
    SetTypeFlag(params.type, false);
  }
}

void TuffinController::StopSpeakingRoutine() {
  if (auto routine = std::exchange(_speakingRoutine, std::nullopt)) StopRoutine(*routine);
}

// Ends the current speech from inside or outside. All three type flags are lowered, because a long
// speech can be stopped in the middle of any pose.
void TuffinController::FinishSpeaking() {
  // Makes a repeated call harmless, such as OnDisable after a speech that has already ended.
  if (_currentAudioConfig == nullptr) return;
  StopSpeakingRoutine();
  if (engine::Animator* animator = _animator.get()) {
    animator->SetBool(kSpeakingKey, false);
    animator->SetBool(SpeakingTypeKey(TuffinSpeakingType::Default), false);
    animator->SetBool(SpeakingTypeKey(TuffinSpeakingType::ArmsLocked), false);
    animator->SetBool(SpeakingTypeKey(TuffinSpeakingType::ArmUp), false);
  }
  // Cleared before StopAsync: stopping may complete the line and resume SpeakCore, whose own
  // FinishSpeaking must then find nothing left to do.
  const AudioConfig* line = std::exchange(_currentAudioConfig, nullptr);
  if (Controllers::AudioControllerBase* audio = _audioController.get()) audio->StopAsync(line);
}

void TuffinController::OnDisable() { FinishSpeaking(); }

// Leaves `_currentAudioConfig` alone, so IsSpeaking does not report these lines. The list is taken
// by value because it has to last across the waits, beyond the caller's statement.
TuffinController::Promise TuffinController::SpeakArmUp(std::vector<const AudioConfig*> sounds,
                                                       float delay) {
  engine::Animator& animator = RequireAnimator();
  const std::string armUpState = SpeakingTypeKey(TuffinSpeakingType::ArmUp);
  animator.SetBool(kSpeakingKey, true);
  animator.SetBool(armUpState, true);
  co_await AnimatorExtension::WaitStateAsync(animator, armUpState, 0);

  // Done before the empty check, so a list of nothing but nulls also gets the one-second gesture.
  std::erase(sounds, nullptr);
  if (sounds.empty()) {
    co_await Timeline::Delay(kEmptyArmUpSeconds);
  } else {
    for (const AudioConfig* line : sounds) {
      // Looked up for each line, as the controller may go away during a wait. A line that yields
      // no state is passed over without waiting for sound.
      Controllers::AudioControllerBase* audio = _audioController.get();
      if (auto state = audio != nullptr ? audio->PlayAsync(line, true) : nullptr) {
        auto awaiter = state->GetAwaiter();
        co_await *awaiter;
      }
      // Also follows the last line: two lines with a delay of 0.5 add a full second. The default
      // of -1 means no pause.
      if (delay > 0) co_await Timeline::Delay(delay);
    }
  }
  engine::Animator& still = RequireAnimator();
  still.SetBool(kSpeakingKey, false);
  still.SetBool(armUpState, false);
  co_await AnimatorExtension::WaitStateAsync(still, IdlingKey(), 0);
}

// No coroutine, so a missing animator throws straight out of the call and the trigger is set
// before the promise is returned. Wrong and PlayBeardShaking work the same way.
TuffinController::Promise TuffinController::Correct() {
  engine::Animator& animator = RequireAnimator();
  animator.SetTrigger(kCorrect);
  return AnimatorExtension::WaitStateEnterAsync(animator, std::string(kIdling), 0);
}

TuffinController::Promise TuffinController::Wrong() {
  engine::Animator& animator = RequireAnimator();
  animator.SetTrigger(kWrong);
  return AnimatorExtension::WaitStateEnterAsync(animator, std::string(kIdling), 0);
}

// Completes when the "BeardShaking" state is entered, so at the start of the shake and not at its
// end.
TuffinController::Promise TuffinController::PlayBeardShaking() {
  engine::Animator& animator = RequireAnimator();
  animator.SetTrigger(kBeardShaking);
  return AnimatorExtension::WaitStateEnterAsync(animator, std::string(kBeardShaking), 0);
}

// Mirrors the character about its parent's x = 0: from local x 3 with scale 1 it goes to x -3 with
// scale -1, and a second call brings it back.
TuffinController::Promise TuffinController::MirrorMove() {
  engine::Transform& self = transform();
  engine::Vec3 targetPosition = self.localPosition();
  targetPosition.x = -targetPosition.x;
  engine::Vec3 targetScale = self.localScale();
  targetScale.x = -targetScale.x;
  engine::Animator& animator = RequireAnimator();
  animator.SetBool(kMoving, true);
  // The walk starts only once the moving pose is entered, so the character does not slide while
  // still idle.
  co_await AnimatorExtension::WaitStateEnterAsync(animator, std::string(kMoving), 0);
  co_await TweenPromiseExtension::ToPromise(
      engine::TweenLocalMove(self, targetPosition, kMoveSeconds).SetEase(engine::Ease::InOutQuad));
  // Flipped after the walk, so the character keeps its old facing on the way and turns on arrival.
  self.SetLocalScale(targetScale);
  engine::Animator& still = RequireAnimator();
  still.SetBool(kMoving, false);
  co_await AnimatorExtension::WaitStateEnterAsync(still, IdlingKey(), 0);
}

TuffinController::Promise TuffinController::Show() {
  engine::Transform& root = RequireRoot();
  root.sceneObject().SetActive(true);
  // Growth starts from nothing even when the root was already visible.
  root.SetLocalScale(engine::Vec3::zero);
  return TweenPromiseExtension::ToPromise(
      engine::TweenScale(root, engine::Vec3::one, kScaleSeconds));
}

// Starts from full scale whatever the scale was, so a hide during a Show first jumps to full size.
TuffinController::Promise TuffinController::Hide() {
  engine::Transform& root = RequireRoot();
  root.sceneObject().SetActive(true);
  root.SetLocalScale(engine::Vec3::one);
  // The root may be destroyed during the half second of the tween; the Ref then reads null where
  // the plain reference would dangle.
  const engine::Ref<engine::Transform> shrinking(&root);
  co_await TweenPromiseExtension::ToPromise(
      engine::TweenScale(root, engine::Vec3::zero, kScaleSeconds));
  if (engine::Transform* gone = shrinking.get()) gone->sceneObject().SetActive(false);
}

void TuffinController::SetThink(bool val) { RequireAnimator().SetBool(kThink, val); }

void TuffinController::SetArmUp(bool val) { RequireAnimator().SetBool(ArmUpId(), val); }

// Moves only the animator's parameters, in the default pose: no line is played or stopped, and
// IsSpeaking does not change.
void TuffinController::SetSpeaking(bool val) {
  engine::Animator& animator = RequireAnimator();
  animator.SetBool(kSpeakingKey, val);
  animator.SetBool(SpeakingTypeKey(TuffinSpeakingType::Default), val);
}

}  // namespace TuffinWickley::Minigames::Components
