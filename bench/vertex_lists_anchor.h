#pragma once

// The anchor of the mesh benchmarks: positions, texture coordinates and colours of `count`
// vertices written by a plain loop into three lists kept between runs, so that their capacity is
// reused as a mesh builder's is.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"

namespace bench {

class VertexListsAnchor {
 public:
  void Fill(std::size_t count) {
    _positions.clear();
    _uvs.clear();
    _colors.clear();
    for (std::size_t i = 0; i < count; ++i) {
      const float t = static_cast<float>(i);
      _positions.emplace_back(t, t * 0.5f, 0.0f);
      _uvs.emplace_back(t, 1.0f - t);
      _colors.push_back(engine::Color::white);
    }
    benchmark::DoNotOptimize(_positions.data());
    benchmark::DoNotOptimize(_uvs.data());
    benchmark::DoNotOptimize(_colors.data());
  }

 private:
  std::vector<engine::Vec3> _positions;
  std::vector<engine::Vec2> _uvs;
  std::vector<engine::Color> _colors;
};

}  // namespace bench
