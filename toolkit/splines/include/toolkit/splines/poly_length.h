#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Zarn::Splines::Core {

// Cumulative lengths along a polyline of points of type T, and the point at a given distance
// from its start. The table also holds the closing length back to the first point, so the same
// table answers for the open and the closed polyline (`loop`).
//
// Used with the engine's 3D vectors (Vec3::Distance, Vec3::Lerp) and with ZarnSplinePointInfo
// (its Distance and Lerp).
template <class T>
class PolyLength {
 public:
  using DistanceFunc = std::function<float(const T&, const T&)>;
  using LerpFunc = std::function<T(const T&, const T&, float)>;

  PolyLength(std::span<const T> vertices, const DistanceFunc& distanceFunc, LerpFunc lerpFunc)
      : _vertices(vertices.begin(), vertices.end()),
        _lerpFunc(std::move(lerpFunc)),
        _count(static_cast<std::int32_t>(vertices.size())) {
    if (_count == 0) return;
    _vertices.push_back(_vertices.front());
    _verticesLength.assign(_vertices.size(), 0.0f);
    for (std::size_t k = 1; k < _vertices.size(); ++k) {
      _verticesLength[k] = _verticesLength[k - 1] + distanceFunc(_vertices[k], _vertices[k - 1]);
    }
  }

  // The length from the first point to point i (i = count: back at the first point).
  float GetLengthAt(std::int32_t i) const {
    return _verticesLength.at(static_cast<std::size_t>(i));
  }

  // Open: up to the last point; closed: back to the first. 0 without points.
  float length() const {
    if (_count == 0) return 0.0f;
    return GetLengthAt(loop ? _count : _count - 1);
  }

  // The point at distance len along the polyline. Open, len is held to the ends; closed, len
  // wraps (a negative len keeps its sign, as the remainder does). Without points: T's zero value;
  // a polyline of zero length gives its first point.
  T GetPoint(float len) const {
    if (_count == 0) return T{};
    const float total = length();
    if (total == 0.0f) return _vertices.front();
    if (loop) return LengthLookup(std::fmod(len, total), 0, _count);
    return LengthLookup(len, 0, _count - 1);
  }

  // Binary search between points min and max for the stretch holding len, then interpolation
  // along it. A stretch of zero length gives its first point.
  T LengthLookup(float len, std::int32_t min, std::int32_t max) const {
    const auto last = static_cast<std::int32_t>(_verticesLength.size()) - 1;
    if (min < 0 || max < 0 || min > last || max > last) {
      throw std::out_of_range("PolyLength::LengthLookup: point index outside the table");
    }
    while (max - min >= 2) {
      const std::int32_t mid = (min + max) / 2;
      if (len < _verticesLength[static_cast<std::size_t>(mid)]) {
        max = mid;
      } else {
        min = mid;
      }
    }
    const float start = _verticesLength[static_cast<std::size_t>(min)];
    const float stretch = _verticesLength[static_cast<std::size_t>(max)] - start;
    const T& from = _vertices[static_cast<std::size_t>(min)];
    if (stretch == 0.0f) return from;
    return _lerpFunc(from, _vertices[static_cast<std::size_t>(max)], (len - start) / stretch);
  }

  bool loop = false;

 private:
  std::vector<float> _verticesLength;
  std::vector<T> _vertices;
  LerpFunc _lerpFunc;
  std::int32_t _count = 0;
};

}  // namespace Zarn::Splines::Core
