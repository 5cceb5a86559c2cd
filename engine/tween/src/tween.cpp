/*
 * Moves one tween through its delay, loops, completion and kill. EngineUpdate turns a frame's
 * delta into a new position, GotoElapsed clamps it or starts over to go backwards, and
 * AdvanceForward walks loop by loop, drawing through RenderSpan and raising events. A callback can
 * kill the tween at any point, so the code reads _active again after each one before going on. A
 * tween with an owner ignores the playback controls apart from Kill. Changes of id or target take
 * the tween out of the engine's indexes first and put it back afterwards.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/log/log.h"
#include "tween_engine.h"

namespace engine {
namespace {

// Frame times are sums of doubles; a boundary closer than this counts as reached, so a callback
// at 0.65 s fires in frame 39 of a 60 Hz run and not one frame late.
constexpr double kTimeEpsilon = 1e-9;

const TweenId kNoId;

}  // namespace

Tween::Tween(double duration) : _duration(duration < 0.0 ? 0.0 : duration) {}

// The engine's buckets hold raw pointers, so a tween that dies while indexed has to take itself
// out of them.
Tween::~Tween() {
  if (_indexed && _engine != nullptr) _engine->Left(*this);
}

Tween::Extras& Tween::extras() {
  if (!_extras) _extras = std::make_unique<Extras>();
  return *_extras;
}

// Creates the extras on first use. Asking for Update sets _updateListened even if no handler is
// then added.
Event<>& Tween::callbacks(TweenEvent which) {
  switch (which) {
    case TweenEvent::Start:
      return extras().onStart;
    case TweenEvent::Update:
      _updateListened = true;
      return extras().onUpdate;
    case TweenEvent::StepComplete:
      return extras().onStepComplete;
    case TweenEvent::Complete:
      return extras().onComplete;
    case TweenEvent::Kill:
      break;
  }
  return extras().onKill;
}

// Read-only counterpart of callbacks(): it returns null and allocates nothing when the tween has
// no extras.
const Event<>* Tween::findCallbacks(TweenEvent which) const {
  if (!_extras) return nullptr;
  switch (which) {
    case TweenEvent::Start:
      return &_extras->onStart;
    case TweenEvent::Update:
      return &_extras->onUpdate;
    case TweenEvent::StepComplete:
      return &_extras->onStepComplete;
    case TweenEvent::Complete:
      return &_extras->onComplete;
    case TweenEvent::Kill:
      break;
  }
  return &_extras->onKill;
}

const TweenId& Tween::id() const { return _extras ? _extras->id : kNoId; }

void Tween::SetId(TweenId id) {
  if (!_extras && id.empty()) return;
  // Out of the indexes under the old id, back in under the new one.
  if (_indexed) _engine->Unindex(*this);
  extras().id = std::move(id);
  if (_indexed) _engine->Index(*this);
}

void Tween::SetEase(Ease ease) {
  _ease = ease;
  _customEaseShape = false;
}

void Tween::SetEase(Ease ease, double overshootOrAmplitude) {
  SetEase(ease, overshootOrAmplitude, EaseDefaults::kElasticPeriod);
}

// _customEaseShape is set only here, after extras() has made the block, which is why Eased can
// read _extras without a check.
void Tween::SetEase(Ease ease, double amplitude, double period) {
  _ease = ease;
  extras().overshootOrAmplitude = amplitude;
  extras().period = period;
  _customEaseShape = true;
}

void Tween::SetDelay(double seconds) {
  if (_started || _owner != nullptr) {
    Log::Warning("Tween.SetDelay ignored: the tween has started or belongs to a sequence");
    return;
  }
  _delay = std::max(0.0, seconds);
}

void Tween::SetLoops(int loops, LoopType type) {
  if (_started || _owner != nullptr) {
    Log::Warning("Tween.SetLoops ignored: the tween has started or belongs to a sequence");
    return;
  }
  // Any negative count is stored as -1, meaning endless, and 0 becomes 1.
  _loops = loops < 0 ? -1 : std::max(1, loops);
  _loopType = type;
}

// A tween has an object target or a plain key, not both, so setting one clears the other. Index
// reads the new target and must come last.
void Tween::SetTarget(Ref<Object> target) {
  if (_indexed) _engine->Unindex(*this);
  _hasObjectTarget = static_cast<bool>(target);
  _target = std::move(target);
  if (_extras) _extras->targetKey = nullptr;
  if (_indexed) _engine->Index(*this);
}

void Tween::SetTarget(const void* key) {
  if (_indexed) _engine->Unindex(*this);
  _hasObjectTarget = false;
  _target.reset();
  if (_extras || key != nullptr) extras().targetKey = key;
  if (_indexed) _engine->Index(*this);
}

void Tween::SetUpdate(UpdateType type, bool independent) {
  _updateType = type;
  _independent = independent;
}

bool Tween::HasTarget(const Object& object) const {
  return _hasObjectTarget && _target.get() == &object;
}

bool Tween::HasTarget(const void* key) const {
  // SetTarget stores null for a cleared key, so null must not count as a match.
  if (key == nullptr) return false;
  return targetKey() == key || (_hasObjectTarget && static_cast<const void*>(_target.get()) == key);
}

void Tween::Play() {
  if (!_active || _owner != nullptr) return;
  _playing = true;
}

void Tween::Pause() {
  if (!_active || _owner != nullptr) return;
  _playing = false;
}

// Without includeDelay the delay already waited is kept, so a tween restarted halfway through its
// delay still waits for the rest.
void Tween::Restart(bool includeDelay) {
  if (!_active || _owner != nullptr) return;
  Rewind();
  if (includeDelay) _delayElapsed = 0.0;
  _playing = true;
}

void Tween::Complete() {
  // An endless tween has no end to jump to, so it is left running.
  if (!_active || _owner != nullptr || _complete || _loops < 0) return;
  _delayElapsed = _delay;
  GotoElapsed(TotalDuration(), true);
  FinishIfAutoKilled();
}

void Tween::Kill(bool complete) {
  if (!_active) return;
  if (complete && _owner == nullptr) {
    Complete();
    // Complete may already have killed the tween, by auto-kill or from a callback; going on would
    // raise onKill twice.
    if (!_active) return;
  }
  // The state is cleared and the indexes left before onKill is raised, so a callback that kills
  // again returns at once and sees a count without this tween.
  _active = false;
  _playing = false;
  if (_indexed) _engine->Left(*this);
  Raise(&Extras::onKill);
  OnKilled();
}

void Tween::Goto(double elapsed, bool andPlay) {
  if (!_active || _owner != nullptr) return;
  _delayElapsed = _delay;
  GotoElapsed(std::max(0.0, elapsed), true);
  if (!_active) return;
  FinishIfAutoKilled();
  if (andPlay && _active) _playing = true;
}

double Tween::Elapsed(bool includeLoops) const {
  if (includeLoops) return _elapsed;
  // Without this case a finished tween would report 0, since the completed loops use up all of
  // _elapsed.
  if (_complete) return _duration;
  return std::max(0.0, _elapsed - _completedLoops * _duration);
}

double Tween::Duration(bool includeLoops) const {
  return includeLoops ? TotalDuration() : _duration;
}

double Tween::TotalDuration() const {
  // Infinity makes the clamp in GotoElapsed harmless for endless tweens.
  if (_loops < 0) return std::numeric_limits<double>::infinity();
  return _duration * _loops;
}

double Tween::Eased(double fraction) const {
  return _customEaseShape
             ? EvaluateEase(_ease, fraction, _extras->overshootOrAmplitude, _extras->period)
             : EvaluateEase(_ease, fraction);
}

Tween& Tween::Root() {
  Tween* tween = this;
  while (tween->_owner != nullptr) tween = tween->_owner;
  return *tween;
}

void Tween::EngineUpdate(double scaledDelta, double unscaledDelta) {
  if (!_active || _owner != nullptr) return;
  // Comes before the playing check, so a paused tween whose target is gone is killed too.
  if (HasMissingTarget()) {
    Kill(false);
    return;
  }
  if (!_playing || _complete) return;
  double delta = (_independent ? unscaledDelta : scaledDelta) * _timeScale;
  // Time beyond the delay goes into the tween. With a delay of 0.1, 0.09 waited and a delta of
  // 0.02, the tween advances by 0.01 in this same update.
  if (_delayElapsed < _delay) {
    _delayElapsed += delta;
    if (_delayElapsed < _delay - kTimeEpsilon) return;
    delta = std::max(0.0, _delayElapsed - _delay);
    _delayElapsed = _delay;
  }
  GotoElapsed(_elapsed + delta, true);
  FinishIfAutoKilled();
}

void Tween::FinishIfAutoKilled() {
  if (_active && _complete && _autoKill && _owner == nullptr) Kill(false);
}

void Tween::EnsureStarted(bool fire) {
  if (_started) return;
  // Set before onStart is raised, so a callback that moves the tween does not start it a second
  // time.
  _started = true;
  Startup();
  if (fire) Raise(&Extras::onStart);
}

void Tween::GotoElapsed(double to, bool fire) {
  to = std::min(std::max(0.0, to), TotalDuration());
  if (_started && to < _elapsed) {
    // Backwards: start over quietly, then run forwards without callbacks.
    Rewind();
    fire = false;
  }
  AdvanceForward(to, fire);
}

// Plays up to `to`, which counts all loops. With a duration of 0.5, three loops and a jump from 0
// to 1.2, it draws two full loops with a step event each, then 0.2 of the third, and raises one
// update.
void Tween::AdvanceForward(double to, bool fire) {
  EnsureStarted(fire);
  if (!_active || _complete) return;
  while (true) {
    const double loopStart = _completedLoops * _duration;
    // -1 tells a loop that has drawn nothing yet from one already drawn at 0.
    const double from = _loopFresh ? -1.0 : _elapsed - loopStart;
    const double local = to - loopStart;
    if (local < _duration - kTimeEpsilon) {
      RenderSpan(from, std::max(0.0, local), _completedLoops, fire);
      if (!_active) return;
      _loopFresh = false;
      // A loop end reached within the epsilon puts _elapsed slightly past `to`; max keeps it from
      // slipping back.
      _elapsed = std::max(_elapsed, to);
      if (fire) RaiseUpdate();
      return;
    }
    RenderSpan(from, _duration, _completedLoops, fire);
    if (!_active) return;
    _loopFresh = false;
    ++_completedLoops;
    // Multiplied from the loop count, so rounding errors do not add up over many loops.
    _elapsed = _completedLoops * _duration;
    if (_loops >= 0 && _completedLoops >= _loops) {
      _complete = true;
      if (fire) {
        RaiseUpdate();
        if (!_active) return;
        Raise(&Extras::onStepComplete);
        if (!_active) return;
        Raise(&Extras::onComplete);
      }
      return;
    }
    if (fire) {
      Raise(&Extras::onStepComplete);
      if (!_active) return;
    }
    _loopFresh = true;
    BeginLoop(_completedLoops);
    if (_duration <= kTimeEpsilon) {
      // An endless zero-length tween makes one loop per update.
      if (fire) RaiseUpdate();
      return;
    }
  }
}

// Leaves _started and _delayElapsed alone: replaying neither raises onStart again nor waits again
// by itself.
void Tween::Rewind() {
  _elapsed = 0.0;
  _completedLoops = 0;
  _complete = false;
  _loopFresh = true;
  if (_started) RewindContent();
}

}  // namespace engine
