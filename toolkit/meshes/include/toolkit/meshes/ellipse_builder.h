#pragma once

#include <array>
#include <cstdint>

#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"

namespace ZarnGeometry::Core::MeshBuilders {

class MeshBuilder;

// The soft-edged ring of MeshBuilder::Ellipse: four concentric rings, transparent at the inner
// and outer edge and opaque between, joined by three bands of triangles. The work arrays hold
// one entry per ring and are reused by every ring built.
class EllipseBuilder {
 public:
  static constexpr std::int32_t smoothCount = 4;

  // Appends the ring to the builder's lists (the builder's hooks are not applied). A segment
  // count below 1 appends nothing.
  void Build(MeshBuilder& builder, engine::Vec3 center, engine::Vec2 r, float thickness,
             float smooth, std::int32_t segmentsCount);

 private:
  std::array<engine::Vec2, smoothCount> _radii{};
  std::array<engine::Vec3, smoothCount> _startPoints{};
  std::array<engine::Vec3, smoothCount> _points{};
  std::array<engine::Vec2, smoothCount> _uvs{};
  std::array<engine::Color, smoothCount> _colors{};
};

}  // namespace ZarnGeometry::Core::MeshBuilders
