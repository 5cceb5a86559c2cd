#pragma once

// A tween: something that changes over time, with a delay, loops, an ease and callbacks. Tweens
// are owned by the tween engine (Tweens); game code holds TweenHandle, a weak handle. Value tweens
// (Tweener) and sequences derive from this class.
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

class Sequence;
class TweenEngine;

class Tween : public std::enable_shared_from_this<Tween> {
 public:
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;
  virtual ~Tween();

  // Callback chains. Adding never replaces, so a bridge can hook in next to the game's own
  // callbacks and take its hook out again.
  Event<> onStart;
  Event<> onUpdate;
  Event<> onStepComplete;
  Event<> onComplete;
  Event<> onKill;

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
  void SetAutoKill(bool autoKill) { autoKill_ = autoKill; }
  // Multiplies this tween's time; 0 holds it.
  void SetTimeScale(double scale) { timeScale_ = scale < 0.0 ? 0.0 : scale; }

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
  bool IsActive() const { return active_; }
  // Active, not paused and not complete (true while waiting out the delay).
  bool IsPlaying() const { return active_ && playing_ && !complete_; }
  bool IsComplete() const { return complete_; }
  bool IsStarted() const { return started_; }
  bool IsNested() const { return owner_ != nullptr; }
  double Elapsed(bool includeLoops = true) const;
  // One loop, or all of them; infinity for an endless tween.
  double Duration(bool includeLoops = true) const;
  int CompletedLoops() const { return completedLoops_; }
  double delay() const { return delay_; }
  int loops() const { return loops_; }
  LoopType loopType() const { return loopType_; }
  Ease ease() const { return ease_; }
  double timeScale() const { return timeScale_; }
  UpdateType updateType() const { return updateType_; }
  bool isIndependentUpdate() const { return independent_; }
  bool autoKill() const { return autoKill_; }
  const TweenId& id() const { return id_; }
  // The target's object while it lives (null for a key or no target).
  Object* targetObject() const { return target_.get(); }
  const void* targetKey() const { return targetKey_; }
  bool HasTarget(const Object& object) const;
  bool HasTarget(const void* key) const;
  // A target was set and its object has been destroyed.
  bool HasMissingTarget() const { return hasObjectTarget_ && !target_; }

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

  void SetDuration(double duration) { duration_ = duration; }
  double duration() const { return duration_; }
  bool IsMirroredLoop(int loopIndex) const {
    return loopType_ == LoopType::Yoyo && (loopIndex % 2) == 1;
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

  double duration_ = 0.0;
  double delay_ = 0.0;
  double delayElapsed_ = 0.0;
  double elapsed_ = 0.0;  // loops included
  double timeScale_ = 1.0;
  double overshootOrAmplitude_ = EaseDefaults::kBackOvershoot;
  double period_ = EaseDefaults::kElasticPeriod;
  bool customEaseShape_ = false;  // otherwise the curve's own overshoot, amplitude and period
  int loops_ = 1;
  int completedLoops_ = 0;
  Ease ease_ = Ease::OutQuad;
  LoopType loopType_ = LoopType::Restart;
  UpdateType updateType_ = UpdateType::Normal;
  bool independent_ = false;
  bool autoKill_ = true;
  bool active_ = true;
  bool playing_ = true;
  bool started_ = false;
  bool complete_ = false;
  bool loopFresh_ = true;  // nothing of the current loop rendered yet
  bool hasObjectTarget_ = false;
  TweenId id_;
  Ref<Object> target_;
  const void* targetKey_ = nullptr;
  Tween* owner_ = nullptr;  // the sequence this tween belongs to

  // The tween engine's bookkeeping: its place in the engine's list, and, while it runs on its own
  // (registered, active and not nested), its places in the indexes by target and by id.
  TweenEngine* engine_ = nullptr;
  StableListTicket ticket_;
  bool indexed_ = false;
  const void* indexedTarget_ = nullptr;
  TweenId indexedId_;
  std::uint32_t targetSlot_ = 0;
  std::uint32_t idSlot_ = 0;
};

}  // namespace engine
