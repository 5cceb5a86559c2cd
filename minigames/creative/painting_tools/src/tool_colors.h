#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/graphics/texture.h"
#include "engine/math/color.h"

namespace TuffinWickley::Minigames::PaintingTools::detail {

// A tool's colour: `fallback` without a palette or with index -1, else the palette's entry.
// An index outside the palette is logged and gives `fallback`.
engine::Color PickColor(std::string_view tool, const engine::Object* palette,
                        std::span<const engine::Color> colors, std::int32_t index,
                        engine::Color fallback);

// A tool's pattern: none without a set or with index -1, else the set's entry. An index outside
// the set is logged and gives none.
engine::Texture* PickPattern(std::string_view tool, const engine::Object* set,
                             std::span<const engine::Ref<engine::Texture>> textures,
                             std::int32_t index);

}  // namespace TuffinWickley::Minigames::PaintingTools::detail
