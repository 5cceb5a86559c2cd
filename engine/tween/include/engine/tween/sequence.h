#pragma once

// A timeline of tweens, callbacks and intervals, itself a tween (it can loop, be delayed, nest).
// The tweens put into a sequence belong to it: they no longer update on their own, their delay
// moves their place on the timeline, and their callbacks fire as the sequence passes them. A
// nested tween captures its start values when the sequence reaches it, so it continues from what
// the items before it did. Items at the same time run in the order they were added. A sequence
// plays its time linearly unless given an ease of its own.
//
// A sequence can only be built before it starts.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/event/delegate.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_pool.h"

namespace engine {

class Sequence final : public Tween {
 public:
  Sequence();

  // Each returns false (and logs) when the sequence can no longer be changed or the tween cannot
  // be taken (missing, killed, already nested, or the sequence itself).
  bool Append(Tween& tween);
  // At the start time of the last tween added by Append, Join, Insert or Prepend.
  bool Join(Tween& tween);
  bool Insert(double atTime, Tween& tween);
  bool Prepend(Tween& tween);
  bool AppendCallback(Delegate<void()> callback);
  bool InsertCallback(double atTime, Delegate<void()> callback);
  bool AppendInterval(double seconds);
  bool PrependInterval(double seconds);

  std::size_t itemCount() const { return _items.size(); }

 protected:
  void RenderSpan(double from, double to, int loopIndex, bool fire) override;
  void BeginLoop(int loopIndex) override;
  void RewindContent() override;
  void OnKilled() override;

 private:
  // What an update walks: small, and kept in the engine's tween storage near the other
  // sequences' items.
  struct Item {
    double start = 0.0;
    double span = 0.0;
    Tween* tween = nullptr;  // held by _owned; null for a callback
    std::uint32_t order = 0;
    std::uint32_t callback = 0;  // its place in _callbacks
  };

  bool CanEdit(const char* operation) const;
  bool Adopt(Tween& tween, const char* operation);
  void Place(double start, std::shared_ptr<Tween> tween, Delegate<void()> callback);
  void ShiftAll(double seconds);
  // Forwards from `from` to `to` (from < 0: a fresh pass), items in timeline order.
  void Forward(double from, double to, bool fire);
  void RewindItems();

  std::vector<Item, TweenAllocator<Item>> _items;  // in timeline order
  std::vector<std::shared_ptr<Tween>> _owned;
  std::vector<Delegate<void()>> _callbacks;
  // The leading items the current pass has gone past: an update starts after them.
  std::size_t _passed = 0;
  double _lastTweenStart = 0.0;
  std::uint32_t _nextOrder = 0;
};

}  // namespace engine
