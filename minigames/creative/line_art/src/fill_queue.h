#pragma once

#include <cstddef>
#include <vector>

#include "engine/math/bounds_int.h"

namespace TuffinWickley::Minigames::Coloring::LineArt::detail {

// The labelling pass's first-in, first-out queue of pixels: a ring that doubles when full, made
// once per pass, so a fill allocates nothing once the ring is large enough.
class FillQueue {
 public:
  // `capacity` is rounded up to a power of two.
  explicit FillQueue(std::size_t capacity) {
    std::size_t size = 1;
    while (size < capacity) size *= 2;
    _ring.resize(size);
  }

  bool Empty() const { return _count == 0; }

  void Push(engine::Vec2Int p) {
    if (_count == _ring.size()) Grow();
    _ring[(_head + _count) & (_ring.size() - 1)] = p;
    ++_count;
  }

  engine::Vec2Int Pop() {
    const engine::Vec2Int p = _ring[_head];
    _head = (_head + 1) & (_ring.size() - 1);
    --_count;
    return p;
  }

 private:
  // Unrolls the ring into one twice as large, oldest first.
  void Grow() {
    std::vector<engine::Vec2Int> larger(_ring.size() * 2);
    for (std::size_t i = 0; i < _count; ++i) larger[i] = _ring[(_head + i) & (_ring.size() - 1)];
    _ring.swap(larger);
    _head = 0;
  }

  std::vector<engine::Vec2Int> _ring;
  std::size_t _head = 0;
  std::size_t _count = 0;
};

}  // namespace TuffinWickley::Minigames::Coloring::LineArt::detail
