#pragma once

#include <utility>

#include "engine/core/transform.h"
#include "engine/math/vec3.h"
#include "engine/tween/transform_tweens.h"

namespace TuffinWickley::Minigames::Components::detail {

// Moves the piece to a world point with the tweens' default easing and runs `arrived` at the
// end. The tween is the piece's transform's: when the piece is destroyed on the way the tween
// dies with it and `arrived` never runs, so nobody hears of a piece that is gone.
template <class Arrived>
void FlyTo(engine::Transform& piece, engine::Vec3 place, double duration, Arrived arrived) {
  engine::TweenMove(piece, place, duration).OnComplete(std::move(arrived));
}

// The same to a local position.
template <class Arrived>
void FlyLocalTo(engine::Transform& piece, engine::Vec3 place, double duration, Arrived arrived) {
  engine::TweenLocalMove(piece, place, duration).OnComplete(std::move(arrived));
}

}  // namespace TuffinWickley::Minigames::Components::detail
