#pragma once

#include <cstdint>

namespace TuffinWickley::Minigames::Coloring {

// The kind of a painting tool. The placers look only at Stamp (which draws the stamp sprite
// instead of the brush sprite); the other kinds are labels whose behaviour comes from the
// options. Content stores the numbers.
enum class PaintTool : std::int32_t {
  Pencil = 0,
  Brush = 1,
  Fill = 2,
  Pattern = 3,
  Stamp = 4,
  Spray = 5,
  Eraser = 6,
};

}  // namespace TuffinWickley::Minigames::Coloring

// The shape and math painters name the same kinds.
namespace TuffinWickley::Minigames::ShapeCreate {
using PaintTool = Coloring::PaintTool;
}  // namespace TuffinWickley::Minigames::ShapeCreate

namespace TuffinWickley::Minigames::ColoringMath {
using PaintTool = Coloring::PaintTool;
}  // namespace TuffinWickley::Minigames::ColoringMath
