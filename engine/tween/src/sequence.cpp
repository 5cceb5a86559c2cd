#include "engine/tween/sequence.h"

#include <algorithm>
#include <string>

#include "engine/log/log.h"
#include "engine/tween/tweens.h"
#include "tween_engine.h"

namespace engine {
namespace {

constexpr double kTimeEpsilon = 1e-9;

// A nested tween's length on the sequence's timeline; an endless one counts as one loop.
double SpanOf(const Tween& tween) {
  const double loops = tween.loops() < 0 ? 1.0 : static_cast<double>(tween.loops());
  return tween.Duration(false) * loops;
}

}  // namespace

Sequence::Sequence() : Tween(0.0), _items(TweenAllocator<Item>(Tweens::pool())) {
  SetEase(Ease::Linear);
}

bool Sequence::CanEdit(const char* operation) const {
  if (IsStarted() || !IsActive()) {
    Log::Warning(std::string("Sequence.") + operation +
                 " ignored: a sequence cannot change once it has started or been killed");
    return false;
  }
  return true;
}

bool Sequence::Adopt(Tween& tween, const char* operation) {
  if (!CanEdit(operation)) return false;
  if (&tween == this || !tween.IsActive() || tween.IsNested() || tween.IsStarted()) {
    Log::Warning(std::string("Sequence.") + operation +
                 " ignored: the tween is this sequence, killed, started or already nested");
    return false;
  }
  return true;
}

void Sequence::Place(double start, std::shared_ptr<Tween> tween, Delegate<void()> callback) {
  Item item;
  item.start = std::max(0.0, start);
  item.order = _nextOrder++;
  if (tween) {
    // The tween's delay becomes part of its place; its loops play inside its span.
    item.start += tween->_delay;
    tween->_delay = 0.0;
    item.span = SpanOf(*tween);
    if (tween->_loops < 0) tween->_loops = 1;
    tween->_owner = this;
    if (tween->_indexed) tween->_engine->Left(*tween);  // it runs as part of this sequence now
    item.tween = tween.get();
    _owned.push_back(std::move(tween));
  } else {
    item.callback = static_cast<std::uint32_t>(_callbacks.size());
    _callbacks.push_back(std::move(callback));
  }
  SetDuration(std::max(duration(), item.start + item.span));
  // Keep timeline order; equal times stay in the order they were added.
  const auto at =
      std::upper_bound(_items.begin(), _items.end(), item, [](const Item& a, const Item& b) {
        return a.start < b.start || (a.start == b.start && a.order < b.order);
      });
  _items.insert(at, item);
}

void Sequence::ShiftAll(double seconds) {
  for (Item& item : _items) item.start += seconds;
  _lastTweenStart += seconds;
  SetDuration(duration() + seconds);
}

bool Sequence::Append(Tween& tween) {
  if (!Adopt(tween, "Append")) return false;
  _lastTweenStart = duration();
  Place(_lastTweenStart, tween.shared_from_this(), nullptr);
  return true;
}

bool Sequence::Join(Tween& tween) {
  if (!Adopt(tween, "Join")) return false;
  Place(_lastTweenStart, tween.shared_from_this(), nullptr);
  return true;
}

bool Sequence::Insert(double atTime, Tween& tween) {
  if (!Adopt(tween, "Insert")) return false;
  _lastTweenStart = std::max(0.0, atTime);
  Place(_lastTweenStart, tween.shared_from_this(), nullptr);
  return true;
}

bool Sequence::Prepend(Tween& tween) {
  if (!Adopt(tween, "Prepend")) return false;
  const double span = tween.delay() + SpanOf(tween);
  ShiftAll(span);
  _lastTweenStart = 0.0;
  Place(0.0, tween.shared_from_this(), nullptr);
  return true;
}

bool Sequence::AppendCallback(Delegate<void()> callback) {
  if (!CanEdit("AppendCallback") || !callback) return false;
  Place(duration(), nullptr, std::move(callback));
  return true;
}

bool Sequence::InsertCallback(double atTime, Delegate<void()> callback) {
  if (!CanEdit("InsertCallback") || !callback) return false;
  Place(atTime, nullptr, std::move(callback));
  return true;
}

bool Sequence::AppendInterval(double seconds) {
  if (!CanEdit("AppendInterval")) return false;
  SetDuration(duration() + std::max(0.0, seconds));
  return true;
}

bool Sequence::PrependInterval(double seconds) {
  if (!CanEdit("PrependInterval")) return false;
  ShiftAll(std::max(0.0, seconds));
  return true;
}

void Sequence::RenderSpan(double from, double to, int loopIndex, bool fire) {
  if (duration() > 0.0 && ease() != Ease::Linear) {
    // An eased sequence moves along its own timeline at the eased pace.
    const double d = duration();
    from = from < 0.0 ? from : Eased(from / d) * d;
    to = Eased(to / d) * d;
    // An elastic or back ease can turn its time back below items already passed: walk them all.
    _passed = 0;
  }
  if (!IsMirroredLoop(loopIndex)) {
    Forward(from, to, fire);
    return;
  }
  // A backwards loop replays the timeline quietly up to the mirrored time.
  RewindItems();
  Forward(-1.0, duration() - to, false);
}

void Sequence::Forward(double from, double to, bool fire) {
  if (from < 0.0) _passed = 0;
  for (std::size_t i = _passed; i < _items.size(); ++i) {
    Item& item = _items[i];
    if (item.start > to + kTimeEpsilon) break;  // the rest lie later on the timeline
    // Reached `to`, which the next update starts from: done with for this pass.
    if (i == _passed && to + kTimeEpsilon >= item.start + item.span) ++_passed;
    // Passed on an earlier update (the same tolerance that let it be reached then).
    if (from >= 0.0 && from + kTimeEpsilon >= item.start + item.span) continue;
    if (!item.tween) {
      if (fire) {
        const Delegate<void()> callback = _callbacks[item.callback];  // the call runs from a copy
        callback();
        if (!IsActive()) return;
      }
      continue;
    }
    Tween& child = *item.tween;
    if (!child.IsActive()) continue;  // killed on its own: skipped
    if (child.HasMissingTarget()) {
      Root().Kill(false);  // its object is gone: the whole sequence ends, never completing
      return;
    }
    child.GotoElapsed(std::clamp(to - item.start, 0.0, item.span), fire);
    if (!IsActive()) return;
  }
}

void Sequence::BeginLoop(int loopIndex) {
  if (loopType() == LoopType::Yoyo && loopIndex % 2 == 1) return;  // runs back from the end
  RewindItems();
}

void Sequence::RewindItems() {
  // Latest first, so the earliest tween of a value leaves its start value showing.
  for (auto it = _items.rbegin(); it != _items.rend(); ++it) {
    if (it->tween && it->tween->IsActive()) it->tween->Rewind();
  }
}

void Sequence::RewindContent() { RewindItems(); }

void Sequence::OnKilled() {
  for (Item& item : _items) {
    if (item.tween) item.tween->Kill(false);
  }
}

}  // namespace engine
