/*
 * Turns the colour and pattern index of a tool into a list entry, with one shared check that
 * separates no choice, a valid pick and a bad index. Each lookup takes its list twice, as an
 * object for the null test and the logged name and as a span for the entries, so both must
 * describe the same list.
 */
#include "tool_colors.h"

#include <string>

#include "engine/log/log.h"

namespace TuffinWickley::Minigames::PaintingTools::detail {

namespace {

constexpr std::int32_t kNoChoice = -1;

// Whether `index` picks an entry of a list of `count`; logs the ones that point past it.
bool Picks(std::string_view tool, std::string_view what, const engine::Object& list,
           std::size_t count, std::int32_t index) {
  // Leaves before the log, so -1 stays silent while -2 is reported.
  if (index == kNoChoice) return false;
  if (index >= 0 && static_cast<std::size_t>(index) < count) return true;
  engine::Log::Error("ToolOptions '" + std::string(tool) + "': " + std::string(what) + " " +
                     std::to_string(index) + " is outside the " + std::to_string(count) +
                     " entries of '" + list.name() + "'");
  return false;
}

}  // namespace

engine::Color PickColor(std::string_view tool, const engine::Object* palette,
                        std::span<const engine::Color> colors, std::int32_t index,
                        engine::Color fallback) {
  // The null test must come first, as Picks takes the list by reference.
  if (palette == nullptr || !Picks(tool, "_colorIndex", *palette, colors.size(), index)) {
    return fallback;
  }
  return colors[static_cast<std::size_t>(index)];
}

engine::Texture* PickPattern(std::string_view tool, const engine::Object* set,
                             std::span<const engine::Ref<engine::Texture>> textures,
                             std::int32_t index) {
  if (set == nullptr || !Picks(tool, "_patternIndex", *set, textures.size(), index)) {
    return nullptr;
  }
  return textures[static_cast<std::size_t>(index)].get();
}

}  // namespace TuffinWickley::Minigames::PaintingTools::detail
