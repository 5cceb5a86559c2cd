#pragma once

#include <cstdint>

#include "engine/math/color.h"

namespace Zarn::Fx::Sprites::Coloring {

// One area of a coloring picture: its number (its place in the coloring's list) and its colour.
class ZarnColoringArea {
 public:
  ZarnColoringArea(std::int32_t id, engine::Color color) : _id(id), _color(color) {}

  std::int32_t id() const { return _id; }
  engine::Color Color() const { return _color; }

 private:
  std::int32_t _id;
  engine::Color _color;
};

}  // namespace Zarn::Fx::Sprites::Coloring
