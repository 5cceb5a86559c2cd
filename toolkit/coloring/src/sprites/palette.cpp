/*
 * Keeps a list of colours and mirrors it into a small texture, one pixel per colour. A change is
 * made in the list first, and then Apply rewrites the raw bytes and uploads them. Derived palettes
 * add their own data through WriteMore, which Apply calls after the colours.
 */
#include "toolkit/coloring/sprites/palette.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>

#include "engine/core/object_store.h"

namespace Zarn::Fx::Sprites::Coloring {
namespace {

constexpr int kTextureWidth = Palette::kMaxColors;

std::span<const engine::Color32> Checked(std::span<const engine::Color32> colors) {
  if (colors.size() > static_cast<std::size_t>(Palette::kMaxColors)) {
    throw std::out_of_range(std::to_string(colors.size()) + " colours do not fit a palette of " +
                            std::to_string(Palette::kMaxColors));
  }
  return colors;
}

void CheckIndex(int i, std::size_t count, const char* what) {
  if (i < 0 || static_cast<std::size_t>(i) >= count) {
    throw std::out_of_range(std::string(what) + " " + std::to_string(i) +
                            " is outside the palette of " + std::to_string(count));
  }
}

// Alpha comes first, the byte order of ARGB32 raw data; colour 3 fills bytes 12 to 15.
void WriteArgb(std::span<std::uint8_t> rawData, std::size_t at, engine::Color32 color) {
  rawData[at] = color.a;
  rawData[at + 1] = color.r;
  rawData[at + 2] = color.g;
  rawData[at + 3] = color.b;
}

}  // namespace

Palette::Palette(std::span<const engine::Color32> colors) : Palette(colors, 1) { Apply(); }

// Leaves Apply to the constructor that calls it: while this one runs, the derived part does not
// exist yet, so a derived WriteMore could not be reached.
Palette::Palette(std::span<const engine::Color32> colors, int textureHeight)
    : _colors(Checked(colors).begin(), colors.end()),
      _rawData(static_cast<std::size_t>(kTextureWidth) * static_cast<std::size_t>(textureHeight) *
               4) {
  engine::Texture2D& texture = engine::ObjectStore::Create<engine::Texture2D>(
      kTextureWidth, textureHeight, engine::TextureFormat::ARGB32, false);
  texture.SetFilterMode(engine::FilterMode::Point);
  _texture = &texture;
}

// Colour 0 keeps its alpha; it is the number GetArea reports as no area.
void Palette::Clear() {
  for (std::size_t i = 1; i < _colors.size(); ++i) _colors[i].a = 0;
  Apply();
}

void Palette::SetAlpha(int i, std::uint8_t alpha) {
  CheckIndex(i, _colors.size(), "colour");
  _colors[static_cast<std::size_t>(i)].a = alpha;
  Apply();
}

// Colour 0 is skipped, as in Clear. The min keeps the start within an empty list, and a palette
// with no colour past the first counts as full.
bool Palette::IsFull() const {
  return std::all_of(_colors.begin() + std::min<std::ptrdiff_t>(1, std::ssize(_colors)),
                     _colors.end(), [](engine::Color32 color) { return color.a == 255; });
}

void Palette::Apply() {
  for (std::size_t k = 0; k < _colors.size(); ++k) WriteArgb(_rawData, 4 * k, _colors[k]);
  WriteMore(_rawData);
  // Once the texture is gone the list can still be changed; only the upload is left out.
  if (engine::Texture2D* texture = _texture.get()) {
    texture->SetRawData(_rawData);
    texture->Apply();
  }
}

// Apply has to wait until _points exists, because WriteMore reads it. There is one point per
// colour, so both share an index.
FillAmountPalette::FillAmountPalette(std::span<const engine::Color32> colors)
    : Palette(colors, 2), _points(colors.size()) {
  Apply();
}

void FillAmountPalette::SetPosition(int i, engine::Vec3 p) {
  CheckIndex(i, _points.size(), "point");
  _points[static_cast<std::size_t>(i)] = p;
  Apply();
}

void FillAmountPalette::WriteMore(std::span<std::uint8_t> rawData) const {
  for (std::size_t k = 0; k < _points.size(); ++k) {
    const engine::Vec3 p = _points[k];
    WriteArgb(rawData, 256 + 4 * k, engine::Color32(engine::Color(p.x, p.y, p.z, 1.0f)));
  }
}

}  // namespace Zarn::Fx::Sprites::Coloring
