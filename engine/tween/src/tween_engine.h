#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/stable_list.h"
#include "engine/tween/tween.h"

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

  // The tween stops running on its own: killed, or nested in a sequence.
  void Left(Tween& tween);
  void KeysChanged(Tween& tween);
  void Index(Tween& tween);
  void Unindex(Tween& tween);
  template <class Match>
  int KillIn(const Bucket* bucket, Match&& match, bool complete);

  StableList<std::shared_ptr<Tween>> _tweens;
  std::unordered_map<const void*, Bucket> _byTarget;
  std::unordered_map<TweenId, Bucket, IdHash, IdEqual> _byId;
  std::size_t _activeCount = 0;
  std::vector<std::shared_ptr<Tween>> _scratch;  // a kill's snapshot of its bucket
};

}  // namespace engine
