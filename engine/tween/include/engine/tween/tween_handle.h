/*
 * Wraps a weak pointer to a tween in small value types whose calls lock it, run one operation on
 * the live tween and let go, so a handle keeps no tween alive beyond that call. BasicTweenHandle
 * holds the shared forwarding: setup goes through Apply or Append and returns the derived handle,
 * control goes through Do, and queries go through Read with a fallback. SequenceHandle adds
 * timeline building on top, and TweenEventRef does the same job for a single callback chain.
 * Delay, loops and sequence building belong before the tween's first update, because a started
 * tween refuses them.
 */
#pragma once

// TweenHandle: what game code keeps of a tween. It is weak: once the tween has been killed and
// dropped by the engine every call on it does nothing and every query reads "not active", so a
// stale handle in a field is harmless. Setup calls chain:
//
//   TweenMove(transform, {0, 2, 0}, 0.5).SetEase(Ease::InOutQuad).SetDelay(0.25).OnComplete(done);
//
// OnStart, OnUpdate, OnStepComplete, OnComplete and OnKill append to the tween's callback chains;
// onComplete() and the like give the chain itself for += and -=.

#include <concepts>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/event/delegate.h"
#include "engine/core/event/event.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"

namespace engine {

// One callback chain of a tween, reached through its handle; does nothing once the tween is gone.
class TweenEventRef {
 public:
  using Handler = Delegate<void()>;
  // Not explicit, so that onStart() and its siblings can return a braced pair.
  TweenEventRef(std::weak_ptr<Tween> tween, TweenEvent chain)
      : _tween(std::move(tween)), _chain(chain) {}

  TweenEventRef& operator+=(Handler handler) {
    if (auto tween = _tween.lock()) tween->callbacks(_chain) += std::move(handler);
    return *this;
  }
  TweenEventRef& operator-=(const Handler& handler) {
    // Goes through callbacks() like += does, so even a removal asks for the chain and makes it if
    // it was not there yet.
    if (auto tween = _tween.lock()) tween->callbacks(_chain) -= handler;
    return *this;
  }
  bool HasSubscribers() const {
    auto tween = _tween.lock();
    // findCallbacks rather than callbacks, so that merely asking does not create the chain.
    const Event<>* chain = tween ? tween->findCallbacks(_chain) : nullptr;
    return chain != nullptr && chain->HasSubscribers();
  }

 private:
  std::weak_ptr<Tween> _tween;
  // Kept as a kind and looked up on each use, because the chain itself lives inside the tween and
  // may not have been made yet.
  TweenEvent _chain;
};

// Self is the handle class deriving from this one. Setup calls return Self&, so a SequenceHandle
// is still one after SetEase and can go on to Append. The reference is to the handle the chain
// began on: when that is a temporary, copy the result into a handle rather than binding a
// reference to it.
template <class Self>
class BasicTweenHandle {
 public:
  using Callback = Delegate<void()>;

  BasicTweenHandle() = default;

  // The tween while the engine still holds it (killed tweens read inactive until dropped).
  Tween* get() const { return _tween.lock().get(); }

  Self& SetEase(Ease ease) {
    return Apply([&](Tween& t) { t.SetEase(ease); });
  }
  Self& SetEase(Ease ease, double overshootOrAmplitude) {
    return Apply([&](Tween& t) { t.SetEase(ease, overshootOrAmplitude); });
  }
  Self& SetEase(Ease ease, double amplitude, double period) {
    return Apply([&](Tween& t) { t.SetEase(ease, amplitude, period); });
  }
  Self& SetDelay(double seconds) {
    return Apply([&](Tween& t) { t.SetDelay(seconds); });
  }
  Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
    return Apply([&](Tween& t) { t.SetLoops(loops, type); });
  }
  Self& SetId(TweenId id) {
    // Moving out of the captured parameter is fine because Do runs the function at most once.
    return Apply([&](Tween& t) { t.SetId(std::move(id)); });
  }
  Self& SetTarget(Ref<Object> target) {
    return Apply([&](Tween& t) { t.SetTarget(std::move(target)); });
  }
  // A raw pointer argument picks this overload even when it points to an Object, since converting
  // to const void* outranks building a Ref. The target is then only a key, so pass a Ref when the
  // tween should die with its object.
  Self& SetTarget(const void* key) {
    return Apply([&](Tween& t) { t.SetTarget(key); });
  }
  Self& SetUpdate(UpdateType type, bool independent = false) {
    return Apply([&](Tween& t) { t.SetUpdate(type, independent); });
  }
  // Normal updates, independent of the time scale or not.
  Self& SetUpdate(bool independent) { return SetUpdate(UpdateType::Normal, independent); }
  Self& SetAutoKill(bool autoKill = true) {
    return Apply([&](Tween& t) { t.SetAutoKill(autoKill); });
  }
  Self& SetTimeScale(double scale) {
    return Apply([&](Tween& t) { t.SetTimeScale(scale); });
  }

  Self& OnStart(Callback cb) { return Append(TweenEvent::Start, std::move(cb)); }
  Self& OnUpdate(Callback cb) { return Append(TweenEvent::Update, std::move(cb)); }
  Self& OnStepComplete(Callback cb) { return Append(TweenEvent::StepComplete, std::move(cb)); }
  Self& OnComplete(Callback cb) { return Append(TweenEvent::Complete, std::move(cb)); }
  Self& OnKill(Callback cb) { return Append(TweenEvent::Kill, std::move(cb)); }
  // Plain lambdas: each call makes a handler equal only to itself.
  template <class Fn>
  requires(std::invocable<Fn&> && !std::is_convertible_v<Fn, Callback>) Self& OnStart(Fn fn) {
    // The constraint leaves anything convertible to Callback to the overload above, so such a
    // handler is not wrapped again and can still be matched by -=. To remove a lambda later, build
    // the Callback first and keep a copy.
    return OnStart(Callback(Lambda(std::move(fn))));
  }
  template <class Fn>
  requires(std::invocable<Fn&> && !std::is_convertible_v<Fn, Callback>) Self& OnUpdate(Fn fn) {
    return OnUpdate(Callback(Lambda(std::move(fn))));
  }
  template <class Fn>
  requires(std::invocable<Fn&> &&
           !std::is_convertible_v<Fn, Callback>) Self& OnStepComplete(Fn fn) {
    return OnStepComplete(Callback(Lambda(std::move(fn))));
  }
  template <class Fn>
  requires(std::invocable<Fn&> && !std::is_convertible_v<Fn, Callback>) Self& OnComplete(Fn fn) {
    return OnComplete(Callback(Lambda(std::move(fn))));
  }
  template <class Fn>
  requires(std::invocable<Fn&> && !std::is_convertible_v<Fn, Callback>) Self& OnKill(Fn fn) {
    return OnKill(Callback(Lambda(std::move(fn))));
  }

  TweenEventRef onStart() const { return {_tween, TweenEvent::Start}; }
  TweenEventRef onUpdate() const { return {_tween, TweenEvent::Update}; }
  TweenEventRef onStepComplete() const { return {_tween, TweenEvent::StepComplete}; }
  TweenEventRef onComplete() const { return {_tween, TweenEvent::Complete}; }
  TweenEventRef onKill() const { return {_tween, TweenEvent::Kill}; }

  // Control calls are const because they change the tween and not the handle, so they also work
  // through a const handle.
  void Play() const {
    Do([](Tween& t) { t.Play(); });
  }
  void Pause() const {
    Do([](Tween& t) { t.Pause(); });
  }
  void Restart(bool includeDelay = true) const {
    Do([&](Tween& t) { t.Restart(includeDelay); });
  }
  void Complete() const {
    Do([](Tween& t) { t.Complete(); });
  }
  void Kill(bool complete = false) const {
    Do([&](Tween& t) { t.Kill(complete); });
  }
  void Goto(double elapsed, bool andPlay = false) const {
    Do([&](Tween& t) { t.Goto(elapsed, andPlay); });
  }

  bool IsActive() const {
    return Read([](const Tween& t) { return t.IsActive(); }, false);
  }
  bool IsPlaying() const {
    return Read([](const Tween& t) { return t.IsPlaying(); }, false);
  }
  // A tween that completed and was then dropped reads false here, the same as one killed early.
  // With auto-kill on, use OnComplete to learn that the end was reached instead of polling for
  // true.
  bool IsComplete() const {
    return Read([](const Tween& t) { return t.IsComplete(); }, false);
  }
  double Elapsed(bool includeLoops = true) const {
    return Read([&](const Tween& t) { return t.Elapsed(includeLoops); }, 0.0);
  }
  double Duration(bool includeLoops = true) const {
    return Read([&](const Tween& t) { return t.Duration(includeLoops); }, 0.0);
  }
  int CompletedLoops() const {
    return Read([](const Tween& t) { return t.CompletedLoops(); }, 0);
  }
  double timeScale() const {
    // The fallback is normal speed, not 0, which would read as a held tween.
    return Read([](const Tween& t) { return t.timeScale(); }, 1.0);
  }
  TweenId id() const {
    // The lambda returns by value, so the id is copied while the lock still holds the tween.
    return Read([](const Tween& t) { return t.id(); }, TweenId());
  }

  // The same tween (two empty handles are equal).
  template <class Other>
  bool operator==(const BasicTweenHandle<Other>& other) const {
    // Compares ownership instead of addresses, so handles to one tween stay equal after it is
    // gone, and a new tween placed at the same address does not match an old handle. An expired
    // handle differs from an empty one.
    return !_tween.owner_before(other._tween) && !other._tween.owner_before(_tween);
  }

 protected:
  explicit BasicTweenHandle(std::weak_ptr<Tween> tween) : _tween(std::move(tween)) {}
  const std::weak_ptr<Tween>& weak() const { return _tween; }

 private:
  // Lets operator== read the pointer of a handle with another Self.
  template <class Other>
  friend class BasicTweenHandle;

  template <class Fn>
  Self& Apply(Fn&& fn) {
    Do(std::forward<Fn>(fn));
    return static_cast<Self&>(*this);
  }
  template <class Fn>
  void Do(Fn&& fn) const {
    // The locked pointer keeps the tween alive until fn returns, even if a callback raised inside
    // it kills the tween and the engine lets go.
    if (auto tween = _tween.lock()) fn(*tween);
  }
  // R is deduced from the fallback alone and fn's result is converted to it, so the fallback must
  // have the full result type: with 1 instead of 1.0, a time scale of 0.5 would come back as 0.
  template <class Fn, class R>
  R Read(Fn&& fn, R fallback) const {
    if (auto tween = _tween.lock()) return fn(*tween);
    return fallback;
  }
  Self& Append(TweenEvent chain, Callback cb) {
    // When the tween is gone the callback is discarded without being run, OnComplete and OnKill
    // included.
    if (auto tween = _tween.lock()) tween->callbacks(chain) += std::move(cb);
    return static_cast<Self&>(*this);
  }

  std::weak_ptr<Tween> _tween;
};

// The implicit conversion is what lets a SequenceHandle be passed to Append and so nest in another
// sequence. It goes through get(), so converting a handle whose tween is gone gives an empty
// handle, while copying a TweenHandle keeps the expired pointer.
class TweenHandle final : public BasicTweenHandle<TweenHandle> {
 public:
  TweenHandle() = default;
  explicit TweenHandle(std::weak_ptr<Tween> tween) : BasicTweenHandle(std::move(tween)) {}
  // Every handle converts to a plain one (a sequence handle, for instance).
  template <class Other>
  TweenHandle(const BasicTweenHandle<Other>& other)  // NOLINT: a sequence is a tween
      : BasicTweenHandle(std::weak_ptr<Tween>(other.get() ? other.get()->weak_from_this()
                                                          : std::weak_ptr<Tween>())) {}
};

class SequenceHandle final : public BasicTweenHandle<SequenceHandle> {
 public:
  SequenceHandle() = default;
  explicit SequenceHandle(const std::shared_ptr<Sequence>& sequence)
      : BasicTweenHandle(std::weak_ptr<Tween>(sequence)) {}

  // See Sequence; each does nothing when either tween is gone.
  SequenceHandle& Append(const TweenHandle& tween) { return With(tween, &Sequence::Append); }
  SequenceHandle& Join(const TweenHandle& tween) { return With(tween, &Sequence::Join); }
  SequenceHandle& Prepend(const TweenHandle& tween) { return With(tween, &Sequence::Prepend); }
  // Written out instead of using With because the operation also takes a time. The bool result is
  // dropped here as well, so a refused tween shows only in the log and the chain carries on.
  SequenceHandle& Insert(double atTime, const TweenHandle& tween) {
    if (Sequence* s = sequence(); s != nullptr && tween.get() != nullptr)
      s->Insert(atTime, *tween.get());
    return *this;
  }
  SequenceHandle& AppendCallback(Callback cb) {
    if (Sequence* s = sequence()) s->AppendCallback(std::move(cb));
    return *this;
  }
  SequenceHandle& InsertCallback(double atTime, Callback cb) {
    if (Sequence* s = sequence()) s->InsertCallback(atTime, std::move(cb));
    return *this;
  }
  template <class Fn>
  requires(std::invocable<Fn&> &&
           !std::is_convertible_v<Fn, Callback>) SequenceHandle& AppendCallback(Fn fn) {
    return AppendCallback(Callback(Lambda(std::move(fn))));
  }
  template <class Fn>
  requires(std::invocable<Fn&> &&
           !std::is_convertible_v<Fn, Callback>) SequenceHandle& InsertCallback(double atTime,
                                                                                Fn fn) {
    return InsertCallback(atTime, Callback(Lambda(std::move(fn))));
  }
  SequenceHandle& AppendInterval(double seconds) {
    if (Sequence* s = sequence()) s->AppendInterval(seconds);
    return *this;
  }
  SequenceHandle& PrependInterval(double seconds) {
    if (Sequence* s = sequence()) s->PrependInterval(seconds);
    return *this;
  }

 private:
  // The cast is unchecked. It holds because this class can be filled only from a
  // shared_ptr<Sequence> or another SequenceHandle; a constructor taking any Tween would break it.
  // An empty or expired handle gives null.
  Sequence* sequence() const { return static_cast<Sequence*>(get()); }
  SequenceHandle& With(const TweenHandle& tween, bool (Sequence::*op)(Tween&)) {
    // Both pointers are tested before the call because op takes its tween by reference.
    if (Sequence* s = sequence(); s != nullptr && tween.get() != nullptr) (s->*op)(*tween.get());
    return *this;
  }
};

}  // namespace engine
