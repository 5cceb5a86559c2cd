/*
 * Keeps an engine's tween list and its two lookup tables in step, and forwards the static Tweens
 * calls to the engine of the current context. Add enters a tween in the list and the tables; later
 * changes reach the tables when the tween calls Unindex, Index or Left. The list shares ownership
 * while the buckets hold raw pointers, so a tween must be out of its buckets before it is
 * destroyed. Killing takes a tween out of the tables at once, but only an Update takes it off the
 * list.
 */
#include "engine/tween/tweens.h"

#include <algorithm>

#include "engine/core/engine_context.h"
#include "tween_engine.h"

namespace engine {
TweenEngine& TweenEngine::Instance() { return EngineContext::Required().Get<TweenEngine>(); }

TweenEngine::~TweenEngine() { Reset(); }

namespace {

// The address a tween is found under by KillTarget: its object's, or its plain key.
const void* TargetKeyOf(const Tween& tween) {
  // An object goes before a plain key. A tween with neither gives null and stays out of the target
  // table.
  if (const Object* object = tween.targetObject()) return object;
  return tween.targetKey();
}

}  // namespace

// Removes in constant time by moving the last tween into the gap and correcting its recorded slot.
// Removing slot 0 of three leaves the third tween in slot 0, so bucket order is not kept. `slot`
// says which of the two indexes is being corrected.
void TweenEngine::SwapPop(Bucket& bucket, std::uint32_t at, std::uint32_t IndexPlace::*slot) {
  Tween* moved = bucket.back();
  bucket[at] = moved;
  PlaceOf(*moved).*slot = at;
  bucket.pop_back();
}

void TweenEngine::Add(std::shared_ptr<Tween> tween) {
  // Taken before the pointer is moved away; the list then keeps the tween alive.
  Tween& added = *tween;
  added._engine = this;
  added._ticket = _tweens.Add(std::move(tween));
  if (_places.size() <= added._ticket.index) _places.resize(added._ticket.index + 1);
  // Clears whatever an earlier tween left at this ticket index, so Unindex cannot follow an old
  // slot.
  PlaceOf(added) = IndexPlace{};
  if (added.IsActive() && !added.IsNested()) {
    added._indexed = true;
    ++_activeCount;
    Index(added);
  }
}

void TweenEngine::Index(Tween& tween) {
  IndexPlace& place = PlaceOf(tween);
  if (const void* key = TargetKeyOf(tween)) {
    Bucket& bucket = _byTarget[key];
    place.target = key;
    // The size before the push is the position the tween is about to get.
    place.targetSlot = static_cast<std::uint32_t>(bucket.size());
    bucket.push_back(&tween);
  }
  if (!tween.id().empty()) {
    Bucket& bucket = _byId[tween.id()];
    place.byId = true;
    place.idSlot = static_cast<std::uint32_t>(bucket.size());
    bucket.push_back(&tween);
  }
}

void TweenEngine::Unindex(Tween& tween) {
  IndexPlace& place = PlaceOf(tween);
  if (place.target != nullptr) {
    // Looks up by the key stored at indexing time, because the tween's own target may have changed
    // or gone since.
    const auto bucket = _byTarget.find(place.target);
    SwapPop(bucket->second, place.targetSlot, &IndexPlace::targetSlot);
    // Empty buckets are erased so the table does not collect keys no longer in use. A bucket
    // pointer may therefore dangle after a kill.
    if (bucket->second.empty()) _byTarget.erase(bucket);
    place.target = nullptr;
  }
  if (place.byId) {
    // The id has not changed since it was indexed: SetId takes the tween out first.
    const auto bucket = _byId.find(tween.id());
    SwapPop(bucket->second, place.idSlot, &IndexPlace::idSlot);
    if (bucket->second.empty()) _byId.erase(bucket);
    place.byId = false;
  }
}

void TweenEngine::Left(Tween& tween) {
  // The flag lets Left be called twice without lowering the count twice.
  if (!tween._indexed) return;
  Unindex(tween);
  tween._indexed = false;
  --_activeCount;
}

void TweenEngine::Update(UpdateType type, double delta, double unscaledDelta) {
  _tweens.ForEach([&](const std::shared_ptr<Tween>& entry) {
    Tween& tween = *entry;  // the list keeps it alive until the pass is over
    if (tween.IsActive() && !tween.IsNested() && tween.updateType() == type) {
      tween.EngineUpdate(delta, unscaledDelta);
    }
    // Applies to tweens of all update types, and after the update, so one that has just finished
    // leaves in the same pass.
    if (!tween.IsActive() || tween.IsNested()) _tweens.Remove(tween._ticket);
  });
}

// Returns the number of tweens killed by this call itself: if the first of three kills the second
// from its callback, the result is 2. `match` is asked again before each kill, since a callback
// may have given a tween another id or target.
template <class Match>
int TweenEngine::KillIn(const Bucket* bucket, Match&& match, bool complete) {
  if (bucket == nullptr || bucket->empty()) return 0;
  // A snapshot that keeps its tweens alive: each kill takes its tween out of the bucket, and the
  // callbacks may kill, update or drop others.
  std::vector<std::shared_ptr<Tween>> snapshot;
  // Borrows the kept buffer to save an allocation. A kill made from a callback finds _scratch
  // empty and fills a vector of its own.
  snapshot.swap(_scratch);
  for (Tween* tween : *bucket) snapshot.push_back(tween->shared_from_this());
  int killed = 0;
  for (const std::shared_ptr<Tween>& tween : snapshot) {
    // A tween that stopped running on its own during an earlier kill is left alone.
    if (!tween->_indexed || !match(*tween)) continue;
    tween->Kill(complete);
    ++killed;
  }
  // Lets go of the tweens now; the buffer that is kept must not hold them alive.
  snapshot.clear();
  if (_scratch.empty()) _scratch.swap(snapshot);
  return killed;
}

int TweenEngine::KillById(const TweenId& id, bool complete) {
  const auto found = _byId.find(id);
  return KillIn(
      found != _byId.end() ? &found->second : nullptr, [&](const Tween& t) { return t.id() == id; },
      complete);
}

int TweenEngine::KillByObject(const Object& target, bool complete) {
  const auto found = _byTarget.find(&target);
  return KillIn(
      found != _byTarget.end() ? &found->second : nullptr,
      [&](const Tween& t) { return t.HasTarget(target); }, complete);
}

int TweenEngine::KillByKey(const void* key, bool complete) {
  const auto found = _byTarget.find(key);
  return KillIn(
      found != _byTarget.end() ? &found->second : nullptr,
      [&](const Tween& t) { return t.HasTarget(key); }, complete);
}

int TweenEngine::KillAll(bool complete) {
  // Collected up front, so tweens that callbacks add during the kill are not in it and survive.
  Bucket all;
  _tweens.ForEach([&](const std::shared_ptr<Tween>& tween) {
    if (tween->_indexed) all.push_back(tween.get());
  });
  return KillIn(
      &all, [](const Tween&) { return true; }, complete);
}

bool TweenEngine::Any(const TweenId& id) const {
  const auto found = _byId.find(id);
  return found != _byId.end() && !found->second.empty();
}

void TweenEngine::Reset() {
  // Every tween forgets this engine first: a tween that outlives the list (a handle's sequence
  // holds it, say) must not reach back into it.
  _tweens.ForEach([](const std::shared_ptr<Tween>& tween) {
    tween->_engine = nullptr;
    tween->_indexed = false;
  });
  // The tables go before the list, so no raw pointer is left when the list lets go of its tweens.
  _byTarget.clear();
  _byId.clear();
  _places.clear();
  _activeCount = 0;
  _tweens.Clear();
  defaultEase = Ease::OutQuad;
}

TweenPool& Tweens::pool() { return TweenEngine::Instance().pool(); }

SequenceHandle Tweens::CreateSequence() {
  auto sequence = Make<Sequence>();
  TweenEngine::Instance().Add(sequence);
  return SequenceHandle(sequence);
}

TweenHandle Tweens::Add(std::shared_ptr<Tween> tween) {
  if (!tween) return TweenHandle();
  // Set before the handle is returned, so an ease the caller chooses afterwards wins.
  // CreateSequence does not apply the default.
  tween->SetEase(TweenEngine::Instance().defaultEase);
  TweenHandle handle(tween);
  TweenEngine::Instance().Add(std::move(tween));
  return handle;
}

int Tweens::Kill(const TweenId& id, bool complete) {
  if (id.empty()) return 0;
  return TweenEngine::Instance().KillById(id, complete);
}

int Tweens::KillTarget(const Object& target, bool complete) {
  return TweenEngine::Instance().KillByObject(target, complete);
}

int Tweens::KillTarget(const void* key, bool complete) {
  if (key == nullptr) return 0;
  return TweenEngine::Instance().KillByKey(key, complete);
}

int Tweens::KillAll(bool complete) { return TweenEngine::Instance().KillAll(complete); }

bool Tweens::IsTweening(const TweenId& id) { return TweenEngine::Instance().Any(id); }

std::size_t Tweens::ActiveCount() { return TweenEngine::Instance().ActiveCount(); }

Ease Tweens::defaultEase() { return TweenEngine::Instance().defaultEase; }

void Tweens::SetDefaultEase(Ease ease) { TweenEngine::Instance().defaultEase = ease; }

// Install adds no phase handler for Manual, so these tweens wait for the program to pass in its
// own deltas.
void Tweens::ManualUpdate(double delta, double unscaledDelta) {
  TweenEngine::Instance().Update(UpdateType::Manual, delta, unscaledDelta);
}

void Tweens::Update(UpdateType type, double delta, double unscaledDelta) {
  TweenEngine::Instance().Update(type, delta, unscaledDelta);
}

void Tweens::Reset() { TweenEngine::Instance().Reset(); }

}  // namespace engine
