#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/vec3.h"

namespace Zarn::Splines::Core {

// A polyline of 3D points, open or closed.
class IZarnPoly {
 public:
  virtual ~IZarnPoly() = default;
  // The i-th point, no wrapping; i must lie in [0, count).
  virtual engine::Vec3 operator[](std::int32_t i) const = 0;
  virtual bool loop() const = 0;
  virtual std::int32_t count() const = 0;
};

// A plain polyline that owns its points.
class ZarnPoly final : public IZarnPoly {
 public:
  ZarnPoly() = default;
  explicit ZarnPoly(std::span<const engine::Vec3> points) : _points(points.begin(), points.end()) {}

  engine::Vec3 operator[](std::int32_t i) const override {
    return _points.at(static_cast<std::size_t>(i));
  }
  bool loop() const override { return _loop; }
  void SetLoop(bool loop) { _loop = loop; }
  std::int32_t count() const override { return static_cast<std::int32_t>(_points.size()); }

 private:
  std::vector<engine::Vec3> _points;
  bool _loop = false;
};

// Queries over any polyline.
namespace ZarnPolyExtension {

// Below 0: the last point of a closed polyline, else the first. At or past the count: point
// (index mod count) of a closed polyline, else the last. An empty polyline gives zero.
engine::Vec3 GetPoint(const IZarnPoly& poly, std::int32_t index);

// The index of the edge nearest to v (edge i runs from point i to point i + 1, a closed polyline
// has one more from the last point back to the first). It is the count when there is no edge
// (fewer than two points), and on an open polyline when v lies beyond the end of the last edge.
std::int32_t GetProjectionEdgeIndex(const IZarnPoly& poly, engine::Vec3 v);
// The same, with the nearest point and its parameter on that edge (zero and 0 with no edge).
std::int32_t GetProjectionEdgeIndex(const IZarnPoly& poly, engine::Vec3 v, float& projectionU,
                                    engine::Vec3& projection);

}  // namespace ZarnPolyExtension

}  // namespace Zarn::Splines::Core
