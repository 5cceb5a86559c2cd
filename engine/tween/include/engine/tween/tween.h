#pragma once

// A tween: something that changes over time, with a delay, loops, an ease and callbacks. Tweens
// are owned by the tween engine (Tweens) and made in its pool (TweenPool); game code holds
// TweenHandle, a weak handle. Value tweens (Tweener) and sequences derive from this class.
//
// Timing: a tween starts at the first update of its kind after it was made (the Normal kind runs
// after the routines every frame). It waits out its delay, then captures its start values, raises
// onStart and plays. Reaching its end it sets the final value and raises onStepComplete and
// onComplete, then, when auto-killed (the default), onKill. Kill() without completing raises only
// onKill. A tween whose target object has been destroyed is killed at its next update and never
// completes. Killing from inside a callback is safe: the engine drops dead tweens after the update.

#include <cstdint>
#include <memory>

#include "engine/core/event/event.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/stable_list.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_id.h"

namespace engine {

enum class UpdateType : std::uint8_t {
  Normal,  // every frame, after the routines
  Late,    // every frame, after the after-frame update
  Fixed,   // every fixed step
  Manual,  // only through Tweens::ManualUpdate
};

enum class LoopType : std::uint8_t {
  Restart,      // each loop starts again from the start value
  Yoyo,         // every second loop runs backwards (time-mirrored, ease included)
  Incremental,  // each loop continues from where the previous one ended
};

// The callback chains of a tween.
enum class TweenEvent : std::uint8_t { Start, Update, StepComplete, Complete, Kill };

class Sequence;
class TweenEngine;

class Tween : public std::enable_shared_from_this<Tween> {
 public:
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;
  virtual ~Tween();

  // Callback chains. Adding never replaces, so a bridge can hook in next to the game's own
  // callbacks and take its hook out again. A chain is made when first asked for.
  Event<>& callbacks(TweenEvent which);
  // The chain, or null when nothing ever asked for it.
  const Event<>* findCallbacks(TweenEvent which) const;

  // Setup. Settings that change the timeline (delay, loops) are refused once a tween has started
  // or while it belongs to a sequence.
  void SetEase(Ease ease);
  void SetEase(Ease ease, double overshootOrAmplitude);
  void SetEase(Ease ease, double amplitude, double period);
  void SetDelay(double seconds);
  // -1 loops forever. Inside a sequence an endless tween counts as one loop.
  void SetLoops(int loops, LoopType type = LoopType::Restart);
  void SetId(TweenId id);
  // An object the tween works on: once it is destroyed the tween is killed. Shortcuts set it.
  void SetTarget(Ref<Object> target);
  // A plain key for KillTarget, never checked for life.
  void SetTarget(const void* key);
  // Fixed tweens advance by the fixed step. Independent ones ignore the time scale.
  void SetUpdate(UpdateType type, bool independent = false);
  void SetAutoKill(bool autoKill) { _autoKill = autoKill; }
  // Multiplies this tween's time; 0 holds it.
  void SetTimeScale(double scale) { _timeScale = scale < 0.0 ? 0.0 : scale; }

  // Control.
  void Play();
  void Pause();
  // Back to the start (values included) and playing; the delay runs again unless told otherwise.
  void Restart(bool includeDelay = true);
  // Jumps to the end, raising what passing it raises. An endless tween cannot complete.
  void Complete();
  void Kill(bool complete = false);
  // Moves to `elapsed` seconds (loops included, delay skipped): forwards it raises what it passes,
  // backwards it moves quietly.
  void Goto(double elapsed, bool andPlay = false);

  // Queries.
  bool IsActive() const { return _active; }
  // Active, not paused and not complete (true while waiting out the delay).
  bool IsPlaying() const { return _active && _playing && !_complete; }
  bool IsComplete() const { return _complete; }
  bool IsStarted() const { return _started; }
  bool IsNested() const { return _owner != nullptr; }
  double Elapsed(bool includeLoops = true) const;
  // One loop, or all of them; infinity for an endless tween.
  double Duration(bool includeLoops = true) const;
  int CompletedLoops() const { return _completedLoops; }
  double delay() const { return _delay; }
  int loops() const { return _loops; }
  LoopType loopType() const { return _loopType; }
  Ease ease() const { return _ease; }
  double timeScale() const { return _timeScale; }
  UpdateType updateType() const { return _updateType; }
  bool isIndependentUpdate() const { return _independent; }
  bool autoKill() const { return _autoKill; }
  const TweenId& id() const;
  // The target's object while it lives (null for a key or no target).
  Object* targetObject() const { return _target.get(); }
  const void* targetKey() const { return _extras ? _extras->targetKey : nullptr; }
  bool HasTarget(const Object& object) const;
  bool HasTarget(const void* key) const;
  // A target was set and its object has been destroyed.
  bool HasMissingTarget() const { return _hasObjectTarget && !_target; }

  // The engine's entry points.
  void EngineUpdate(double scaledDelta, double unscaledDelta);

 protected:
  explicit Tween(double duration);

  // Applies the ease settings to a fraction of time.
  double Eased(double fraction) const;
  // Within one loop: move from `from` to `to` seconds (from < 0 on a fresh loop), on loop
  // `loopIndex`, raising callbacks only when `fire`. Returns nothing: callers check IsActive().
  virtual void RenderSpan(double from, double to, int loopIndex, bool fire) = 0;
  virtual void Startup() {}
  // Between loops, before the first render of loop `loopIndex`.
  virtual void BeginLoop(int /*loopIndex*/) {}
  // Back to the state before the first loop (start values shown when started).
  virtual void RewindContent() {}
  virtual void OnKilled() {}

  void SetDuration(double duration) { _duration = duration; }
  double duration() const { return _duration; }
  bool IsMirroredLoop(int loopIndex) const {
    return _loopType == LoopType::Yoyo && (loopIndex % 2) == 1;
  }
  // The outermost sequence (or this tween).
  Tween& Root();

 private:
  friend class Sequence;
  friend class TweenEngine;

  // Moves the whole timeline (loops included) to `to`, forwards with callbacks when `fire`.
  void GotoElapsed(double to, bool fire);
  void AdvanceForward(double to, bool fire);
  void Rewind();
  void EnsureStarted(bool fire);
  void FinishIfAutoKilled();
  double TotalDuration() const;

  // What few tweens use: the callback chains, the id, a plain target key and an ease shape of
  // their own, made on first use. Kept apart so that the state every update reads stays
  // together at the front of the object.
  struct Extras {
    Event<> onStart;
    Event<> onUpdate;
    Event<> onStepComplete;
    Event<> onComplete;
    Event<> onKill;
    TweenId id;
    const void* targetKey = nullptr;
    double overshootOrAmplitude = EaseDefaults::kBackOvershoot;
    double period = EaseDefaults::kElasticPeriod;
  };
  Extras& extras();
  void Raise(Event<> Extras::*chain) {
    if (_extras) (_extras.get()->*chain).Invoke();
  }
  // Every update raises onUpdate: a flag read with the rest of the state says whether to look.
  void RaiseUpdate() {
    if (_updateListened) _extras->onUpdate.Invoke();
  }

  // The state every update reads, first.
  double _elapsed = 0.0;  // loops included
  double _duration = 0.0;
  double _delay = 0.0;
  double _delayElapsed = 0.0;
  double _timeScale = 1.0;
  int _loops = 1;
  int _completedLoops = 0;
  Tween* _owner = nullptr;  // the sequence this tween belongs to
  Ref<Object> _target;
  Ease _ease = Ease::OutQuad;
  LoopType _loopType = LoopType::Restart;
  UpdateType _updateType = UpdateType::Normal;
  bool _independent = false;
  bool _autoKill = true;
  bool _active = true;
  bool _playing = true;
  bool _started = false;
  bool _complete = false;
  bool _loopFresh = true;  // nothing of the current loop rendered yet
  bool _hasObjectTarget = false;
  bool _customEaseShape = false;  // otherwise the curve's own overshoot, amplitude and period
  bool _updateListened = false;   // onUpdate was asked for
  // The tween engine's bookkeeping: registered, active and not nested, the tween is in the
  // engine's indexes by target and by id (the engine keeps its places there by ticket).
  bool _indexed = false;
  TweenEngine* _engine = nullptr;
  StableListTicket _ticket;  // its place in the engine's list
  std::unique_ptr<Extras> _extras;
};

}  // namespace engine
