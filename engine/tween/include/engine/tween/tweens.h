#pragma once

// The tween engine: makes tweens and sequences, updates them in the engine's frame phases and
// finds them by id or target. Main thread only.
//
// Phases: Normal tweens update after the routines, Late ones after the after-frame update, Fixed
// ones in every fixed step, Manual ones only through ManualUpdate. A tween marked independent
// advances by unscaled time. Value tweens get defaultEase() (OutQuad unless changed) when made.

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>

#include "engine/tween/tween_handle.h"
#include "engine/tween/tween_pool.h"
#include "engine/tween/tweener.h"

namespace engine {

class Engine;

class Tweens {
 public:
  // A tween of any value through a getter and a setter; the start value is read when it starts.
  template <class T>
  static TweenHandle To(std::function<T()> getter, std::function<void(const T&)> setter, T end,
                        double duration) {
    return Add(Make<ValueTweener<T>>(std::move(getter), std::move(setter), end, duration));
  }
  static SequenceHandle CreateSequence();

  // Makes a tween in the current engine's tween storage (see TweenPool), for Add.
  template <class T, class... Args>
  static std::shared_ptr<T> Make(Args&&... args) {
    return std::allocate_shared<T>(TweenAllocator<T>(pool()), std::forward<Args>(args)...);
  }
  // Takes a tween made by a shortcut: sets the default ease and starts tracking it.
  static TweenHandle Add(std::shared_ptr<Tween> tween);
  // The current engine's tween storage.
  static TweenPool& pool();

  // Each returns how many tweens it killed. Nested tweens go with their sequence only.
  static int Kill(const TweenId& id, bool complete = false);
  static int KillTarget(const Object& target, bool complete = false);
  static int KillTarget(const void* key, bool complete = false);
  static int KillAll(bool complete = false);
  // An active (playing or paused) top-level tween has the id.
  static bool IsTweening(const TweenId& id);
  // Active top-level tweens.
  static std::size_t ActiveCount();

  static Ease defaultEase();
  static void SetDefaultEase(Ease ease);

  // Updates the Manual tweens.
  static void ManualUpdate(double delta, double unscaledDelta);
  // The engine's frame phases call this; tests may too.
  static void Update(UpdateType type, double delta, double unscaledDelta);

  // Gives the engine its tween state and joins its frame phases; the engine's shutdown drops
  // every tween. Once per engine (engine::InstallModules does it).
  static void Install(Engine& engine);

  // Drops every tween without callbacks and restores the defaults (tests, engine shutdown).
  static void Reset();
};

}  // namespace engine
