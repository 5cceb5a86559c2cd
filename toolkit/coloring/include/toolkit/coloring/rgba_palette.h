#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "toolkit/coloring/rgba_color.h"
#include "toolkit/images/rgba_image.h"

namespace Zarn::Game::Coloring::Core {

class RGBAPalette;

// One colour of a palette being analysed: how many pixels have it, its place in the palette, and
// the colour of another palette that stands in for it.
class RGBAPaletteColor {
 public:
  explicit RGBAPaletteColor(RGBAColor color) : _color(color) {}

  RGBAColor Color() const { return _color; }
  // The closest colour of the palette given to SetReplaces, or nullptr. It points into that
  // palette and is valid while that palette keeps the entry.
  const RGBAPaletteColor* Replace() const { return _replace; }
  int Index() const { return _index; }
  int Count() const { return _count; }

 private:
  friend class RGBAPalette;

  RGBAColor _color;
  const RGBAPaletteColor* _replace = nullptr;
  int _index = 0;
  int _count = 0;
};

// The distinct colours of a picture, most frequent first. Every entry of the sorted list is in the
// map by its value and the reverse. Entries keep their address for the palette's life, so other
// palettes may point at them (RGBAPaletteColor::Replace); a palette therefore moves but does not
// copy.
class RGBAPalette {
 public:
  RGBAPalette() = default;
  RGBAPalette(RGBAPalette&&) = default;
  RGBAPalette& operator=(RGBAPalette&&) = default;

  int Count() const { return static_cast<int>(_sortedColors.size()); }
  // The entry at that position; nullptr for a negative index, std::out_of_range past the end.
  const RGBAPaletteColor* GetColor(int index) const;
  // The entry of that colour value, or nullptr.
  const RGBAPaletteColor* GetColor(RGBAColor color) const;
  // Its Index, or -1.
  int GetColorIndex(RGBAColor color) const;

  // Replaces the palette by the distinct values of `colors` (one per pixel), counted and sorted
  // by count, highest first; equal counts keep the order in which their colours first appear.
  void Load(std::span<const RGBAColor> colors);
  // Appends the first `count` colours (all of them when the palette is shorter) to `colors`.
  void FillColors(std::vector<RGBAColor>& colors, int count) const;
  // Gives every entry the closest colour of `palette` within `range`, or none.
  void SetReplaces(const RGBAPalette& palette, float range);
  // Keeps the first `count` entries; the others leave the list and the map, and the rest keep
  // their Index. Nothing happens when `count` is not below Count; a negative count is
  // std::out_of_range.
  void Truncate(int count);
  // The entry with the smallest DistanceSqr to `color` (the later one among equals), or nullptr
  // when the palette is empty or that distance exceeds range * range.
  const RGBAPaletteColor* FindClosestColor(RGBAColor color, float range) const;
  // Appends an entry with Index = Count and Count 0 unless the value is present already.
  void AddColor(RGBAColor color);

  // A swatch sheet of countX x countY cells of sizeX x sizeY pixels, filled row of cells by row
  // of cells from the top left with the palette's colours (ToColor) in order, leaving out the
  // values in `ignoreList` and repeating the last colour once they run out. No colour left while
  // there is a cell to fill is std::out_of_range.
  Fx::Sprites::RGBAImage GetImage(int countX, int countY, int sizeX, int sizeY,
                                  std::span<const RGBAColor> ignoreList) const;

 private:
  // Appends an entry to the list only.
  RGBAPaletteColor& NewEntry(RGBAColor color);

  std::vector<std::unique_ptr<RGBAPaletteColor>> _sortedColors;
  std::unordered_map<std::uint32_t, RGBAPaletteColor*> _allColors;
};

}  // namespace Zarn::Game::Coloring::Core
