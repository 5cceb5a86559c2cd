#pragma once

// Small steps every placer takes with its stamps.

#include <cstdint>
#include <span>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/math/color.h"
#include "engine/math/vec2.h"

namespace TuffinWickley::Minigames::PaintingTools::detail {

using Stamps = std::span<const engine::Ref<engine::SpriteRenderer>>;

// Shows or hides one stamp; a stamp the pool has lost is skipped.
void ShowStamp(Stamps stamps, std::size_t index, bool visible);
void HideStamps(Stamps stamps);

// Sprite, drawn size, tiled or stretched, and tint of one stamp.
void DressStamp(engine::SpriteRenderer& stamp, engine::Sprite* sprite, engine::Vec2 size, bool tile,
                engine::Color color);

// Local scale (x, y, 0) and position (x, y, 0) of one stamp.
void SetStampScale(engine::SpriteRenderer& stamp, engine::Vec2 scale);
void SetStampPosition(engine::SpriteRenderer& stamp, engine::Vec2 position);

// Whether a spacing lets the stamps of a move be counted.
bool UsableSpacing(float spacing);

// How many stamps a move of `distance` takes: ceil(distance / spacing) + 1, at most `cap`
// (the tool's most per frame and the pool's size). An unusable spacing takes `cap`.
std::int32_t StampCount(float distance, float spacing, std::int32_t cap);

// Stamp i of n on the segment from `from` toward `to`: from + clamp(i / n, 0, 1) * (to - from).
engine::Vec2 AlongMove(engine::Vec2 from, engine::Vec2 to, std::int32_t i, std::int32_t n);

// The one error a tool with an unusable spacing is logged with, about the placer it paints with.
void LogUnusableSpacing(const engine::Behaviour& placer, float spacing);

}  // namespace TuffinWickley::Minigames::PaintingTools::detail
