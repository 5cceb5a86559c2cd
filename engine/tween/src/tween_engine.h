#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/tween/tween.h"

namespace engine {

// The tweens the engine runs. New tweens are appended and first updated by the next update of
// their kind (an update only walks the tweens that existed when it began). Killed and nested
// tweens leave the list when the outermost update ends, so killing from a callback is safe.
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

  template <class Match>
  int KillWhere(Match&& match, bool complete) {
    int killed = 0;
    ++_depth;
    const std::size_t count = _tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
      Tween* tween = _tweens[i].get();
      if (!tween->IsActive() || tween->IsNested() || !match(*tween)) continue;
      tween->Kill(complete);
      ++killed;
    }
    --_depth;
    Sweep();
    return killed;
  }

  bool Any(const TweenId& id) const;
  std::size_t ActiveCount() const;
  void Reset();

  Ease defaultEase = Ease::OutQuad;

 private:
  void Sweep();

  std::vector<std::shared_ptr<Tween>> _tweens;
  int _depth = 0;  // nested updates (a Manual update from a callback, say) sweep at the outermost
};

}  // namespace engine
