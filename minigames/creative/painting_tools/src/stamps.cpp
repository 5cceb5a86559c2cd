/*
 * Helpers the placers share for dressing, moving and hiding stamps, and for working out how many a
 * move needs and where they go. StampCount and AlongMove belong together: the count from the first
 * is the n of the second.
 */
#include "stamps.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "engine/core/log_context.h"
#include "engine/core/transform.h"
#include "engine/log/log.h"
#include "engine/math/mathf.h"
#include "engine/math/vec3.h"

namespace TuffinWickley::Minigames::PaintingTools::detail {

// The index must lie inside the pool; only an empty entry is tolerated.
void ShowStamp(Stamps stamps, std::size_t index, bool visible) {
  if (engine::SpriteRenderer* stamp = stamps[index].get()) stamp->SetEnabled(visible);
}

void HideStamps(Stamps stamps) {
  for (std::size_t i = 0; i < stamps.size(); ++i) ShowStamp(stamps, i, false);
}

void DressStamp(engine::SpriteRenderer& stamp, engine::Sprite* sprite, engine::Vec2 size, bool tile,
                engine::Color color) {
  stamp.SetSprite(sprite);
  stamp.SetSize(size);
  // Sliced keeps a sprite without borders stretched over its size.
  stamp.SetDrawMode(tile ? engine::SpriteDrawMode::Tiled : engine::SpriteDrawMode::Sliced);
  stamp.SetColor(color);
}

void SetStampScale(engine::SpriteRenderer& stamp, engine::Vec2 scale) {
  stamp.transform().SetLocalScale({scale.x, scale.y, 0.0f});
}

void SetStampPosition(engine::SpriteRenderer& stamp, engine::Vec2 position) {
  stamp.transform().SetLocalPosition({position.x, position.y, 0.0f});
}

bool UsableSpacing(float spacing) { return spacing > 0.0f && std::isfinite(spacing); }

// Distance 0.12 at spacing 0.05 gives ceil(2.4) + 1 = 4. The count is at least 1, so a cap of 0 or
// less comes back unchanged and the callers' loops place nothing.
std::int32_t StampCount(float distance, float spacing, std::int32_t cap) {
  if (!UsableSpacing(spacing)) return cap;
  const float count = std::ceil(distance / spacing) + 1.0f;
  // Compared as floats first: a huge or not-a-number count is never cast.
  if (!(count < static_cast<float>(cap))) return cap;
  return static_cast<std::int32_t>(count);
}

// With n = 4, t runs 0, 0.25, 0.5, 0.75. The end point is left out, as the next move starts there.
// n must be above 0, which holds for callers that pass i below n.
engine::Vec2 AlongMove(engine::Vec2 from, engine::Vec2 to, std::int32_t i, std::int32_t n) {
  const float t = engine::Mathf::Clamp01(static_cast<float>(i) / static_cast<float>(n));
  return from + t * (to - from);
}

void LogUnusableSpacing(const engine::Behaviour& placer, float spacing) {
  std::ostringstream message;
  message << "ToolController: a tool's _repeatDist is " << spacing
          << ", not a distance above 0; it places the most stamps a frame allows";
  engine::Log::Error(message.str(), engine::LogContextOf(placer));
}

}  // namespace TuffinWickley::Minigames::PaintingTools::detail
