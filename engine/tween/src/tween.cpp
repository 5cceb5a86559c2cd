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

}  // namespace

Tween::Tween(double duration) : duration_(duration < 0.0 ? 0.0 : duration) {}

Tween::~Tween() {
  if (indexed_ && engine_ != nullptr) engine_->Left(*this);
}

void Tween::SetId(TweenId id) {
  id_ = std::move(id);
  if (indexed_) engine_->KeysChanged(*this);
}

void Tween::SetEase(Ease ease) {
  ease_ = ease;
  customEaseShape_ = false;
}

void Tween::SetEase(Ease ease, double overshootOrAmplitude) {
  SetEase(ease, overshootOrAmplitude, EaseDefaults::kElasticPeriod);
}

void Tween::SetEase(Ease ease, double amplitude, double period) {
  ease_ = ease;
  overshootOrAmplitude_ = amplitude;
  period_ = period;
  customEaseShape_ = true;
}

void Tween::SetDelay(double seconds) {
  if (started_ || owner_ != nullptr) {
    Log::Warning("Tween.SetDelay ignored: the tween has started or belongs to a sequence");
    return;
  }
  delay_ = std::max(0.0, seconds);
}

void Tween::SetLoops(int loops, LoopType type) {
  if (started_ || owner_ != nullptr) {
    Log::Warning("Tween.SetLoops ignored: the tween has started or belongs to a sequence");
    return;
  }
  loops_ = loops < 0 ? -1 : std::max(1, loops);
  loopType_ = type;
}

void Tween::SetTarget(Ref<Object> target) {
  hasObjectTarget_ = static_cast<bool>(target);
  target_ = std::move(target);
  targetKey_ = nullptr;
  if (indexed_) engine_->KeysChanged(*this);
}

void Tween::SetTarget(const void* key) {
  hasObjectTarget_ = false;
  target_.reset();
  targetKey_ = key;
  if (indexed_) engine_->KeysChanged(*this);
}

void Tween::SetUpdate(UpdateType type, bool independent) {
  updateType_ = type;
  independent_ = independent;
}

bool Tween::HasTarget(const Object& object) const {
  return hasObjectTarget_ && target_.get() == &object;
}

bool Tween::HasTarget(const void* key) const {
  if (key == nullptr) return false;
  return targetKey_ == key || (hasObjectTarget_ && static_cast<const void*>(target_.get()) == key);
}

void Tween::Play() {
  if (!active_ || owner_ != nullptr) return;
  playing_ = true;
}

void Tween::Pause() {
  if (!active_ || owner_ != nullptr) return;
  playing_ = false;
}

void Tween::Restart(bool includeDelay) {
  if (!active_ || owner_ != nullptr) return;
  Rewind();
  if (includeDelay) delayElapsed_ = 0.0;
  playing_ = true;
}

void Tween::Complete() {
  if (!active_ || owner_ != nullptr || complete_ || loops_ < 0) return;
  delayElapsed_ = delay_;
  GotoElapsed(TotalDuration(), true);
  FinishIfAutoKilled();
}

void Tween::Kill(bool complete) {
  if (!active_) return;
  if (complete && owner_ == nullptr) {
    Complete();
    if (!active_) return;
  }
  active_ = false;
  playing_ = false;
  if (indexed_) engine_->Left(*this);
  onKill.Invoke();
  OnKilled();
}

void Tween::Goto(double elapsed, bool andPlay) {
  if (!active_ || owner_ != nullptr) return;
  delayElapsed_ = delay_;
  GotoElapsed(std::max(0.0, elapsed), true);
  if (!active_) return;
  FinishIfAutoKilled();
  if (andPlay && active_) playing_ = true;
}

double Tween::Elapsed(bool includeLoops) const {
  if (includeLoops) return elapsed_;
  if (complete_) return duration_;
  return std::max(0.0, elapsed_ - completedLoops_ * duration_);
}

double Tween::Duration(bool includeLoops) const {
  return includeLoops ? TotalDuration() : duration_;
}

double Tween::TotalDuration() const {
  if (loops_ < 0) return std::numeric_limits<double>::infinity();
  return duration_ * loops_;
}

double Tween::Eased(double fraction) const {
  return customEaseShape_ ? EvaluateEase(ease_, fraction, overshootOrAmplitude_, period_)
                          : EvaluateEase(ease_, fraction);
}

Tween& Tween::Root() {
  Tween* tween = this;
  while (tween->owner_ != nullptr) tween = tween->owner_;
  return *tween;
}

void Tween::EngineUpdate(double scaledDelta, double unscaledDelta) {
  if (!active_ || owner_ != nullptr) return;
  if (HasMissingTarget()) {
    Kill(false);
    return;
  }
  if (!playing_ || complete_) return;
  double delta = (independent_ ? unscaledDelta : scaledDelta) * timeScale_;
  if (delayElapsed_ < delay_) {
    delayElapsed_ += delta;
    if (delayElapsed_ < delay_ - kTimeEpsilon) return;
    delta = std::max(0.0, delayElapsed_ - delay_);
    delayElapsed_ = delay_;
  }
  GotoElapsed(elapsed_ + delta, true);
  FinishIfAutoKilled();
}

void Tween::FinishIfAutoKilled() {
  if (active_ && complete_ && autoKill_ && owner_ == nullptr) Kill(false);
}

void Tween::EnsureStarted(bool fire) {
  if (started_) return;
  started_ = true;
  Startup();
  if (fire) onStart.Invoke();
}

void Tween::GotoElapsed(double to, bool fire) {
  to = std::min(std::max(0.0, to), TotalDuration());
  if (started_ && to < elapsed_) {
    // Backwards: start over quietly, then run forwards without callbacks.
    Rewind();
    fire = false;
  }
  AdvanceForward(to, fire);
}

void Tween::AdvanceForward(double to, bool fire) {
  EnsureStarted(fire);
  if (!active_ || complete_) return;
  while (true) {
    const double loopStart = completedLoops_ * duration_;
    const double from = loopFresh_ ? -1.0 : elapsed_ - loopStart;
    const double local = to - loopStart;
    if (local < duration_ - kTimeEpsilon) {
      RenderSpan(from, std::max(0.0, local), completedLoops_, fire);
      if (!active_) return;
      loopFresh_ = false;
      elapsed_ = std::max(elapsed_, to);
      if (fire) onUpdate.Invoke();
      return;
    }
    RenderSpan(from, duration_, completedLoops_, fire);
    if (!active_) return;
    loopFresh_ = false;
    ++completedLoops_;
    elapsed_ = completedLoops_ * duration_;
    if (loops_ >= 0 && completedLoops_ >= loops_) {
      complete_ = true;
      if (fire) {
        onUpdate.Invoke();
        if (!active_) return;
        onStepComplete.Invoke();
        if (!active_) return;
        onComplete.Invoke();
      }
      return;
    }
    if (fire) {
      onStepComplete.Invoke();
      if (!active_) return;
    }
    loopFresh_ = true;
    BeginLoop(completedLoops_);
    if (duration_ <= kTimeEpsilon) {
      // An endless zero-length tween makes one loop per update.
      if (fire) onUpdate.Invoke();
      return;
    }
  }
}

void Tween::Rewind() {
  elapsed_ = 0.0;
  completedLoops_ = 0;
  complete_ = false;
  loopFresh_ = true;
  if (started_) RewindContent();
}

}  // namespace engine
