/*
 * Collects the distinct colours of a picture, ranks them by how often they occur and matches them
 * to the colours of another palette. _sortedColors owns the entries through unique_ptr, while
 * _allColors maps a colour's value to the same entry by raw pointer, so sorting moves the owners
 * but not the entries. Code that adds or drops a colour has to change both containers. SetReplaces
 * leaves pointers into the other palette, which must therefore outlive their use.
 */
#include "toolkit/coloring/rgba_palette.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <stdexcept>
#include <string>

#include "framework/services/core/dictionary_extension.h"

namespace Zarn::Game::Coloring::Core {

// A negative index means no colour, so the -1 from GetColorIndex can be passed back in and gives
// null; an index past the end throws.
const RGBAPaletteColor* RGBAPalette::GetColor(int index) const {
  if (index < 0) return nullptr;
  if (index >= Count()) {
    throw std::out_of_range("colour " + std::to_string(index) + " is outside the palette of " +
                            std::to_string(Count()));
  }
  return _sortedColors[static_cast<std::size_t>(index)].get();
}

const RGBAPaletteColor* RGBAPalette::GetColor(RGBAColor color) const {
  const auto found = _allColors.find(color.Value());
  return found != _allColors.end() ? found->second : nullptr;
}

int RGBAPalette::GetColorIndex(RGBAColor color) const {
  const RGBAPaletteColor* entry = GetColor(color);
  return entry != nullptr ? entry->Index() : -1;
}

// Only appends to the owning list: the caller still has to set the index and enter the colour in
// _allColors.
RGBAPaletteColor& RGBAPalette::NewEntry(RGBAColor color) {
  _sortedColors.push_back(std::make_unique<RGBAPaletteColor>(color));
  return *_sortedColors.back();
}

void RGBAPalette::Load(std::span<const RGBAColor> colors) {
  // Frees the old entries, so pointers from GetColor, and the replaces another palette took from
  // this one, dangle after a reload.
  _allColors.clear();
  _sortedColors.clear();
  // Pictures hold long runs of one colour: the last entry saves most of the look-ups.
  RGBAPaletteColor* last = nullptr;
  for (const RGBAColor color : colors) {
    if (last == nullptr || last->_color != color) {
      last = Zarn::Core::DictionaryExtension::GetOrAdd(_allColors, color.Value(),
                                                       [this, color] { return &NewEntry(color); });
    }
    ++last->_count;
  }
  // Stable, so colours with equal counts keep the order of their first appearance: the pixels A B
  // B C give B, A, C.
  std::stable_sort(_sortedColors.begin(), _sortedColors.end(),
                   [](const auto& a, const auto& b) { return a->_count > b->_count; });
  // Indices are known only after the sort; from here on an entry's index is its place in the list.
  for (std::size_t i = 0; i < _sortedColors.size(); ++i) {
    _sortedColors[i]->_index = static_cast<int>(i);
  }
}

void RGBAPalette::FillColors(std::vector<RGBAColor>& colors, int count) const {
  const std::size_t taken =
      std::min(_sortedColors.size(), static_cast<std::size_t>(std::max(count, 0)));
  for (std::size_t i = 0; i < taken; ++i) colors.push_back(_sortedColors[i]->_color);
}

void RGBAPalette::SetReplaces(const RGBAPalette& palette, float range) {
  for (const auto& entry : _sortedColors) {
    // Null when the other palette has no colour within range; callers have to test for it.
    entry->_replace = palette.FindClosestColor(entry->_color, range);
  }
}

void RGBAPalette::Truncate(int count) {
  if (count < 0) throw std::out_of_range("a palette cannot keep " + std::to_string(count));
  if (count >= Count()) return;
  // The map keys go first, while the entries still exist to supply their colours. After Load the
  // tail holds the rarest colours, so those are the ones dropped.
  for (std::size_t i = static_cast<std::size_t>(count); i < _sortedColors.size(); ++i) {
    _allColors.erase(_sortedColors[i]->_color.Value());
  }
  _sortedColors.resize(static_cast<std::size_t>(count));
}

const RGBAPaletteColor* RGBAPalette::FindClosestColor(RGBAColor color, float range) const {
  const RGBAPaletteColor* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (const auto& entry : _sortedColors) {
    const float distance = RGBAColor::DistanceSqr(color, entry->_color);
    // With <=, the later of two equally distant entries wins, which after Load is the one ranked
    // lower.
    if (distance <= bestDistance) {
      best = entry.get();
      bestDistance = distance;
    }
  }
  // Distances are squared, so the range is squared as well: a range of 16 accepts squared
  // distances up to 256, the limit included. An empty palette also ends here.
  if (best == nullptr || bestDistance > range * range) return nullptr;
  return best;
}

// A new colour goes last without a re-sort, so the indices already in use stay valid; a known
// colour changes nothing.
void RGBAPalette::AddColor(RGBAColor color) {
  if (_allColors.contains(color.Value())) return;
  RGBAPaletteColor& entry = NewEntry(color);
  entry._index = Count() - 1;
  _allColors.emplace(color.Value(), &entry);
}

Fx::Sprites::RGBAImage RGBAPalette::GetImage(int countX, int countY, int sizeX, int sizeY,
                                             std::span<const RGBAColor> ignoreList) const {
  // Computed in 64 bits so that the size check sees the true product before it is narrowed to int.
  const std::int64_t width = std::int64_t{sizeX} * countX;
  const std::int64_t height = std::int64_t{sizeY} * countY;
  if (width > Fx::Sprites::RGBAImage::kMaxSide || height > Fx::Sprites::RGBAImage::kMaxSide) {
    throw std::out_of_range("a swatch sheet of " + std::to_string(width) + " x " +
                            std::to_string(height) + " pixels is larger than allowed");
  }
  Fx::Sprites::RGBAImage image(static_cast<int>(width), static_cast<int>(height));

  std::vector<engine::Color> swatches;
  for (const auto& entry : _sortedColors) {
    if (std::find(ignoreList.begin(), ignoreList.end(), entry->_color) == ignoreList.end()) {
      swatches.push_back(entry->_color.ToColor());
    }
  }
  const int h = image.height();
  std::size_t cell = 0;
  for (int r = 0; r < countY; ++r) {
    for (int c = 0; c < countX; ++c, ++cell) {
      if (sizeX <= 0 || sizeY <= 0) continue;  // cells without pixels need no colour
      if (swatches.empty()) {
        throw std::out_of_range("no palette colour is left for the swatch sheet");
      }
      // Cells beyond the last swatch repeat it: with 3 swatches and 5 cells, cells 2 to 4 all show
      // the third.
      const engine::Color swatch = swatches[std::min(cell, swatches.size() - 1)];
      // Cell row 0 takes the highest y. With h = 20 and sizeY = 10, row 0 fills y 19 down to 10
      // and row 1 fills 9 down to 0.
      for (int y = h - 1 - r * sizeY; y >= h - r * sizeY - sizeY; --y) {
        for (int x = c * sizeX; x < c * sizeX + sizeX; ++x) image(x, y) = swatch;
      }
    }
  }
  return image;
}

}  // namespace Zarn::Game::Coloring::Core
