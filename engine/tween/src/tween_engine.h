#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/stable_list.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_pool.h"

namespace engine {

// The tweens one engine runs. New tweens are appended and first updated by the next update of
// their kind (an update only walks the tweens that existed when it began). Killed and nested
// tweens leave the list in the next update, so killing from a callback is safe.
//
// Tweens that run on their own (active, not nested in a sequence) are indexed by target and by
// id, so kills by target or id touch only their own tweens.
class TweenEngine {
 public:
  // The current engine's tweens (std::logic_error when the module is not installed).
  static TweenEngine& Instance();

  TweenEngine() = default;
  TweenEngine(const TweenEngine&) = delete;
  TweenEngine& operator=(const TweenEngine&) = delete;
  ~TweenEngine();

  void Add(std::shared_ptr<Tween> tween);
  void Update(UpdateType type, double delta, double unscaledDelta);

  int KillById(const TweenId& id, bool complete);
  int KillByObject(const Object& target, bool complete);
  int KillByKey(const void* key, bool complete);
  int KillAll(bool complete);

  bool Any(const TweenId& id) const;
  std::size_t ActiveCount() const { return _activeCount; }
  // Drops every tween without callbacks.
  void Reset();

  Ease defaultEase = Ease::OutQuad;

  // Where this engine's tweens are made; it outlives the engine while handles hold tweens.
  TweenPool& pool() { return *_pool; }

 private:
  friend class Tween;
  friend class Sequence;

  struct IdHash {
    std::size_t operator()(const TweenId& id) const { return id.Hash(); }
  };
  // TweenId's == treats the empty id as equal to nothing; keys are never empty.
  struct IdEqual {
    bool operator()(const TweenId& a, const TweenId& b) const { return a == b; }
  };
  using Bucket = std::vector<Tween*>;
  // Where an indexed tween sits in the indexes; kept here, by its ticket, rather than in the
  // tween, whose own memory is for what its updates read.
  struct IndexPlace {
    const void* target = nullptr;  // the key it is indexed under by target, if any
    std::uint32_t targetSlot = 0;
    std::uint32_t idSlot = 0;
    bool byId = false;
  };

  // The tween stops running on its own: killed, or nested in a sequence.
  void Left(Tween& tween);
  void Index(Tween& tween);
  void Unindex(Tween& tween);
  IndexPlace& PlaceOf(const Tween& tween) { return _places[tween._ticket.index]; }
  void SwapPop(Bucket& bucket, std::uint32_t at, std::uint32_t IndexPlace::*slot);
  template <class Match>
  int KillIn(const Bucket* bucket, Match&& match, bool complete);

  TweenPoolPtr _pool{new TweenPool};  // first in, last out: every tween below lives in it
  StableList<std::shared_ptr<Tween>> _tweens;
  std::unordered_map<const void*, Bucket> _byTarget;
  std::unordered_map<TweenId, Bucket, IdHash, IdEqual> _byId;
  std::vector<IndexPlace> _places;  // by ticket index
  std::size_t _activeCount = 0;
  std::vector<std::shared_ptr<Tween>> _scratch;  // a kill's snapshot of its bucket
};

}  // namespace engine
