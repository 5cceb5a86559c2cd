#pragma once

#include <cstdint>
#include <limits>

#include "engine/math/vec3.h"
#include "toolkit/splines/bezier_curve.h"
#include "toolkit/splines/bezier_curves_projection.h"

namespace Zarn::Splines::detail {

// The nearest point over a run of segments: a segment replaces the best so far only when it is
// strictly nearer, so the first of equally near segments wins.
class NearestSegment {
 public:
  explicit NearestSegment(BezierCurvesProjection& result) : _result(result) { _result = {}; }

  // Searches the segment with `search` (curve → u) unless its box, which holds the whole curve,
  // lies farther than the best so far: then it cannot hold a strictly nearer point.
  template <class Search>
  void Consider(const Core::BezierCurve& curve, std::int64_t index, engine::Vec3 position,
                const Search& search) {
    _searched = true;
    if (curve.bounds().SqrDistance(position) > _best * _best) return;
    const float u = search(curve);
    const engine::Vec3 point = curve.Position(u);
    const float distance = engine::Vec3::Distance(point, position);
    if (!(distance < _best)) return;
    _best = distance;
    _result = {static_cast<std::int32_t>(index), curve, point, u, distance};
  }
  bool searched() const { return _searched; }

 private:
  BezierCurvesProjection& _result;
  float _best = std::numeric_limits<float>::max();
  bool _searched = false;
};

}  // namespace Zarn::Splines::detail
