/*
 * Runs the intro of a first launch page by page: a page plays its animation and voice line, waits
 * for the continue button, then slides out as the next slides in. Initialize has to come first,
 * since it hides the pages, measures the slide width and ties each sequence to its page index.
 * Scenario is the one coroutine that drives everything, and ContinueButtonClick wakes it through
 * the shared _continueClickSource. After the last page it marks the intro as shown and asks for
 * the next scene. Missing animators, sounds or controllers shorten a step instead of stopping the
 * intro.
 */
#include "minigames/framework/first_scene/offer_scene_controller.h"

#include <string>

#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/tween/ui_tweens.h"
#include "framework/async/async_state_awaiter.h"
#include "framework/async/bridges/animation/animator_extension.h"
#include "framework/async/bridges/tween/tween_promise_extension.h"
#include "framework/async/timeline.h"
#include "shell/records/main_data.h"

namespace TuffinWickley::Initialization {

namespace {

using Zarn::Core::Asyncs::AnimatorExtension;
using Zarn::Core::Asyncs::PromiseCompletionSource;
using Zarn::Core::Asyncs::Timeline;
using Zarn::Core::Asyncs::TweenPromiseExtension;

// Both tweens of a page change use this time, so the leaving and the coming page move as one
// strip.
constexpr float kSlideSeconds = 0.5f;
constexpr float kBetweenLinesSeconds = 0.1f;
// Time between asking for the next scene and clearing the pages.
constexpr float kLeaveSeconds = 0.25f;

// Each animator step does nothing without its animator, so a page the content leaves out of the
// intro neither hangs it nor throws.
void SetBool(const engine::Ref<engine::Animator>& animator, std::string_view name, bool value) {
  if (engine::Animator* live = animator.get()) live->SetBool(name, value);
}

void SetTrigger(const engine::Ref<engine::Animator>& animator, std::string_view name) {
  if (engine::Animator* live = animator.get()) live->SetTrigger(name);
}

// The name is taken by value so that it lives in the coroutine's frame for the whole wait. The
// animator is only referenced, so it has to outlast the wait, as the controller's own fields do.
Zarn::Core::Asyncs::Promise<> WaitState(const engine::Ref<engine::Animator>& animator,
                                        std::string name) {
  if (engine::Animator* live = animator.get()) {
    co_await AnimatorExtension::WaitStateAsync(*live, name, 0);
  }
}

}  // namespace

void OfferSceneController::Describe(engine::TypeBuilder<OfferSceneController>& b) {
  b.name(std::string(kEngineTypeName))
      .field("_transitionSceneObject", &OfferSceneController::_transitionSceneObject)
      .field("_flowerParticlesSceneObject", &OfferSceneController::_flowerParticlesSceneObject)
      .field("_splashBackground", &OfferSceneController::_splashBackground)
      .field("_musicSceneObject", &OfferSceneController::_musicSceneObject)
      .field("_subSceneRectTransforms", &OfferSceneController::_subSceneRectTransforms)
      .field("_transitionAnimator", &OfferSceneController::_transitionAnimator)
      .field("_tuffinAnimator", &OfferSceneController::_tuffinAnimator)
      .field("_tuffinHangingAnimator", &OfferSceneController::_tuffinHangingAnimator)
      .field("_tuffinBikeAnimator", &OfferSceneController::_tuffinBikeAnimator)
      .field("_tuffinMagicAnimator", &OfferSceneController::_tuffinMagicAnimator)
      .field("_giftBoxAnimator", &OfferSceneController::_giftBoxAnimator)
      .field("_sceneReference", &OfferSceneController::_sceneReference)
      .inject("Inject", &OfferSceneController::Inject);
}

// The delegates are bound to the object that built them, so copying them would make a copy drive
// the original. They are left out together with the voice set, the width and the pending click; a
// copy needs its own Initialize before Scenario.
OfferSceneController::OfferSceneController(const OfferSceneController& other)
    : engine::Behaviour(other),
      _transitionSceneObject(other._transitionSceneObject),
      _flowerParticlesSceneObject(other._flowerParticlesSceneObject),
      _splashBackground(other._splashBackground),
      _musicSceneObject(other._musicSceneObject),
      _subSceneRectTransforms(other._subSceneRectTransforms),
      _transitionAnimator(other._transitionAnimator),
      _tuffinAnimator(other._tuffinAnimator),
      _tuffinHangingAnimator(other._tuffinHangingAnimator),
      _tuffinBikeAnimator(other._tuffinBikeAnimator),
      _tuffinMagicAnimator(other._tuffinMagicAnimator),
      _giftBoxAnimator(other._giftBoxAnimator),
      _sceneReference(other._sceneReference),
      _audioController(other._audioController),
      _loadingController(other._loadingController),
      _savesController(other._savesController) {}

void OfferSceneController::Inject(Controllers::AudioControllerBase& audioController,
                                  Controllers::LoadingControllerBase& loadingController,
                                  Controllers::SavesControllerBase& savesController) {
  _audioController = engine::Ref<Controllers::AudioControllerBase>(&audioController);
  _loadingController = engine::Ref<Controllers::LoadingControllerBase>(&loadingController);
  _savesController = engine::Ref<Controllers::SavesControllerBase>(&savesController);
}

void OfferSceneController::SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
  if (engine::SceneObject* live = object.get()) live->SetActive(active);
}

// Sets the starting state for Scenario. The voice set may be null, in which case the pages run
// without speech.
void OfferSceneController::Initialize(OfferAudioConfig* audioConfig) {
  _audioConfig = engine::Ref<OfferAudioConfig>(audioConfig);
  if (const engine::Canvas* canvas = GetComponentInParent<engine::Canvas>(true)) {
    // The canvas width is how far a page travels in SlidePages; without a canvas _width keeps the
    // value it had.
    _width = canvas->rectTransform().rect().width;
  }
  SetActive(_splashBackground, true);
  SetActive(_transitionSceneObject, false);
  SetActive(_flowerParticlesSceneObject, false);
  for (const auto& page : _subSceneRectTransforms) {
    if (engine::RectTransform* live = page.get()) live->sceneObject().SetActive(false);
  }
  const std::size_t pages = _subSceneRectTransforms.size();
  // Matched to the pages by position, so the order here has to follow _subSceneRectTransforms in
  // the content.
  const AsyncDelegate sequences[] = {
      engine::Bind(this, &OfferSceneController::TuffinCircleSequence),
      engine::Bind(this, &OfferSceneController::TuffinHangingSequence),
      engine::Bind(this, &OfferSceneController::TuffinBikeSequence),
      engine::Bind(this, &OfferSceneController::TuffinMagicSequence)};
  // Steps run after the click. The second and fourth pages have nothing to start or stop then, so
  // their slots are empty and Scenario skips them.
  const AsyncDelegate finals[] = {engine::Bind(this, &OfferSceneController::TuffinCircleFinal),
                                  {},
                                  engine::Bind(this, &OfferSceneController::TuffinBikeFinal),
                                  {}};
  _sequenceDelegates.assign(pages, {});
  _finishDelegates.assign(pages, {});
  // Bounded by both lengths. With five pages, indices 0 to 3 get a sequence and the fifth only
  // waits for its click; with three pages the magic sequence stays unused.
  for (std::size_t i = 0; i < pages && i < std::size(sequences); ++i) {
    _sequenceDelegates[i] = sequences[i];
    _finishDelegates[i] = finals[i];
  }
  // The music stays off until TuffinCircleFinal turns it on after the first click.
  SetActive(_musicSceneObject, false);
}

// The source is taken out of the member before it is completed, because completing it can resume
// Scenario inside this call. A second click, or one made while a page is still speaking, finds the
// member empty and does nothing.
void OfferSceneController::ContinueButtonClick() {
  if (auto waiting = std::exchange(_continueClickSource, std::nullopt)) waiting->SetResult();
}

// Finishes when the sound ends. Without an audio controller, a sound or a playing state it
// finishes at once, so the caller moves on in silence.
OfferSceneController::Promise OfferSceneController::Play(Zarn::Audio::AudioConfig* sound) {
  Controllers::AudioControllerBase* audio = _audioController.get();
  if (audio == nullptr || sound == nullptr) co_return;
  if (auto state = audio->PlayAsync(sound, true)) {
    // The state and its awaiter are locals of the coroutine, so both stay alive for as long as the
    // wait lasts.
    auto awaiter = state->GetAwaiter();
    co_await *awaiter;
  }
}

// Has to be started once per Initialize, as it relies on the page state and the delegates set
// there.
OfferSceneController::Promise OfferSceneController::Scenario() {
  SetActive(_transitionSceneObject, true);
  // The first page is switched on at "Hiding", while the splash goes only at "Finished", so the
  // page is already in place when the splash is removed.
  co_await WaitState(_transitionAnimator, "Hiding");
  SetActive(_flowerParticlesSceneObject, true);
  if (!_subSceneRectTransforms.empty()) {
    if (engine::RectTransform* first = _subSceneRectTransforms.front().get()) {
      first->sceneObject().SetActive(true);
    }
  }
  co_await WaitState(_transitionAnimator, "Finished");
  SetActive(_transitionSceneObject, false);
  SetActive(_splashBackground, false);

  const std::size_t pages = _subSceneRectTransforms.size();
  for (std::size_t i = 0; i < pages; ++i) {
    // The click source is made only after this sequence has ended, so earlier taps are dropped and
    // not saved up to skip the page.
    if (i < _sequenceDelegates.size() && _sequenceDelegates[i]) co_await _sequenceDelegates[i]();
    PromiseCompletionSource<> click;
    // The member and the local have to stand for the same completion: the button completes the
    // stored one while the loop awaits the local's promise.
    _continueClickSource = click;
    co_await click.promise();
    _continueClickSource.reset();
    if (i < _finishDelegates.size() && _finishDelegates[i]) co_await _finishDelegates[i]();
    // With four pages this slides for i = 0, 1 and 2. At i = 3 the test 4 < 4 fails, so the last
    // page stays on screen.
    if (i + 1 < pages) co_await SlidePages(i);
  }

  // Set only after the last page's click, so a run that ends midway leaves the flag false and the
  // next launch plays the intro again.
  if (Controllers::SavesControllerBase* saves = _savesController.get()) {
    saves->GetMainData().offerShown = true;  // stored with the next save of the main record
  }
  SetActive(_musicSceneObject, false);
  if (Controllers::LoadingControllerBase* loading = _loadingController.get()) {
    loading->LoadScene(_sceneReference);
  }
  // The load request isn't awaited. Keeping the last page up for this moment leaves a picture on
  // screen while loading gets under way.
  co_await Timeline::Delay(kLeaveSeconds);
  SetActive(_flowerParticlesSceneObject, false);
  for (const auto& page : _subSceneRectTransforms) {
    if (engine::RectTransform* live = page.get()) live->sceneObject().SetActive(false);
  }
}

// Needs from + 1 to be a valid page index, which Scenario checks before the call.
OfferSceneController::Promise OfferSceneController::SlidePages(std::size_t from) {
  engine::RectTransform* leaving = _subSceneRectTransforms[from].get();
  engine::RectTransform* coming = _subSceneRectTransforms[from + 1].get();
  if (leaving == nullptr || coming == nullptr) co_return;
  // The page could be destroyed during the slide, so it is looked up again through this Ref
  // afterwards instead of through the raw pointer.
  const engine::Ref<engine::RectTransform> left(leaving);
  // Placed before it is activated, so it never shows at its old position. With a width of 1920 the
  // coming page goes from x = 1920 to 0 while the leaving one ends at x = -1920; both keep their
  // y.
  coming->SetAnchoredPosition({_width, coming->anchoredPosition().y});
  coming->sceneObject().SetActive(true);
  engine::SequenceHandle slide = engine::Tweens::CreateSequence();
  slide.Append(
      engine::TweenAnchorPos(*leaving, {-_width, leaving->anchoredPosition().y}, kSlideSeconds));
  // Join runs this tween beside the one appended above. A second Append would move the pages one
  // after the other and double the time to 1 second.
  slide.Join(engine::TweenAnchorPos(*coming, {0.0f, coming->anchoredPosition().y}, kSlideSeconds));
  co_await TweenPromiseExtension::ToPromise(slide);
  if (engine::RectTransform* gone = left.get()) gone->sceneObject().SetActive(false);
}

// Speaks two lines with a short pause between them, then laughs.
OfferSceneController::Promise OfferSceneController::TuffinCircleSequence() {
  OfferAudioConfig* lines = _audioConfig.get();
  SetBool(_tuffinAnimator, "Speaking", true);
  SetBool(_tuffinAnimator, "SpeakingDefault", true);
  co_await Play(lines != nullptr ? lines->OfferIntroSound() : nullptr);
  // Both flags are dropped for the pause, so the character doesn't go on talking through the
  // silence.
  SetBool(_tuffinAnimator, "Speaking", false);
  SetBool(_tuffinAnimator, "SpeakingDefault", false);
  co_await Timeline::Delay(kBetweenLinesSeconds);
  SetBool(_tuffinAnimator, "Speaking", true);
  SetBool(_tuffinAnimator, "SpeakingDefault", true);
  co_await Play(lines != nullptr ? lines->PushButtonSound() : nullptr);
  SetBool(_tuffinAnimator, "Speaking", false);
  SetBool(_tuffinAnimator, "SpeakingDefault", false);
  SetTrigger(_tuffinAnimator, "Laughter");
  Controllers::AudioControllerBase* audio = _audioController.get();
  // Started but not awaited: the sequence ends here, and Scenario can take the click before the
  // laugh is over.
  if (audio != nullptr && lines != nullptr && lines->LaughterSound() != nullptr) {
    audio->PlayAsync(lines->LaughterSound(), true);  // laughs on while the child taps
  }
}

// Nothing is awaited, but the co_return makes this a coroutine, which gives it the same shape as
// the other delegates.
OfferSceneController::Promise OfferSceneController::TuffinCircleFinal() {
  SetActive(_musicSceneObject, true);
  co_return;
}

OfferSceneController::Promise OfferSceneController::TuffinHangingSequence() {
  OfferAudioConfig* lines = _audioConfig.get();
  SetBool(_tuffinHangingAnimator, "Speak", true);
  co_await Play(lines != nullptr ? lines->LettersNumbersSound() : nullptr);
  SetBool(_tuffinHangingAnimator, "Speak", false);
}

OfferSceneController::Promise OfferSceneController::TuffinBikeSequence() {
  OfferAudioConfig* lines = _audioConfig.get();
  SetBool(_tuffinBikeAnimator, "Speak", true);
  co_await Play(lines != nullptr ? lines->PlayWithMeSound() : nullptr);
  SetBool(_tuffinBikeAnimator, "Speak", false);
  // Riding starts only after the line has ended. The ride sound is not awaited and is left to
  // TuffinBikeFinal to stop after the click.
  SetBool(_tuffinBikeAnimator, "Ride", true);
  if (engine::Animator* bike = _tuffinBikeAnimator.get()) bike->SetFloat("Velocity", 1.0f);
  Controllers::AudioControllerBase* audio = _audioController.get();
  if (audio != nullptr && lines != nullptr) audio->Play(lines->RideSound());
}

OfferSceneController::Promise OfferSceneController::TuffinBikeFinal() {
  OfferAudioConfig* lines = _audioConfig.get();
  Controllers::AudioControllerBase* audio = _audioController.get();
  // Stops by the same config that TuffinBikeSequence started, so the ride sound doesn't run on
  // into the next page.
  if (audio != nullptr && lines != nullptr) audio->Stop(lines->RideSound());
  co_return;
}

// The steps form a chain: the jump has to reach "morph" before the gift box starts, and the box
// has to reach "Scene_4c" before the line is spoken. The names have to match the states in the
// animators, as the page takes no click until both waits are over. A missing animator ends its
// wait at once.
OfferSceneController::Promise OfferSceneController::TuffinMagicSequence() {
  OfferAudioConfig* lines = _audioConfig.get();
  SetTrigger(_tuffinMagicAnimator, "Jump");
  co_await WaitState(_tuffinMagicAnimator, "morph");
  SetTrigger(_giftBoxAnimator, "Start");
  co_await WaitState(_giftBoxAnimator, "Scene_4c");
  SetBool(_tuffinMagicAnimator, "Speak", true);
  co_await Play(lines != nullptr ? lines->StickersSound() : nullptr);
  SetBool(_tuffinMagicAnimator, "Speak", false);
}

}  // namespace TuffinWickley::Initialization
