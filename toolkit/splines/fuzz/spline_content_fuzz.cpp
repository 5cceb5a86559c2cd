// Feeds arbitrary spline content (the serialised fields of a spline component, as scenes carry
// them) through the geometry: every query and sampling must end, stay within its size bounds and,
// for points of sane magnitude, give finite values only.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <span>
#include <string_view>
#include <vector>

#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/serialize/json_utility.h"
#include "framework/services/core/range_float.h"
#include "toolkit/splines/bezier_curves_filter.h"
#include "toolkit/splines/poly_length.h"
#include "toolkit/splines/spline_geometry.h"
#include "toolkit/splines/zarn_poly_helper.h"
#include "toolkit/splines/zarn_spline.h"

namespace {

using engine::Vec3;
using Zarn::Core::RangeFloat;
using Zarn::Splines::BezierCurvesFilter;
using Zarn::Splines::BezierCurvesProjection;
using Zarn::Splines::ZarnSpline;
using namespace Zarn::Splines::Core;

// Scenes are small; larger records are not spline content.
constexpr std::size_t kMaxInput = 16 * 1024;
constexpr float kSane = 1e4f;

bool Sane(float value) { return std::isfinite(value) && std::fabs(value) <= kSane; }
bool Sane(Vec3 v) { return Sane(v.x) && Sane(v.y) && Sane(v.z); }
bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A spline is a component, an engine object: one quiet engine for the whole run.
  static const bool ready = [] {
    engine::Log::SetStderrEnabled(false);
    static engine::Engine* const kEngine = new engine::Engine();
    (void)kEngine;
    return true;
  }();
  (void)ready;
  if (size > kMaxInput) return 0;

  ZarnSpline spline;
  try {
    engine::JsonUtility::FromJsonOverwrite(
        std::string_view(reinterpret_cast<const char*>(data), size), spline);
  } catch (const engine::JsonError&) {
    return 0;
  }
  Require(spline.detail <= ZarnSpline::kMaxDetail);

  bool sane = true;
  for (const ZarnSplinePoint& point : spline.points) {
    sane = sane && Sane(point.position) && Sane(point.nextDirection) && Sane(point.prevDirection) &&
           Sane(point.widthLeft) && Sane(point.widthRight);
  }
  const auto check = [sane](Vec3 v) { Require(!sane || Finite(v)); };

  ZarnSplineGeometry geometry;
  spline.CopyTo(geometry);
  const std::int32_t segments = geometry.segmentCount();
  const std::int32_t detail = geometry.detail();
  const std::size_t perSegment = detail > 0 ? static_cast<std::size_t>(detail) + 1 : 0;
  const Vec3 up{0, 0, -1};
  constexpr float kInfinity = std::numeric_limits<float>::infinity();

  for (const float u : {-2.0f, -0.05f, 0.0f, 0.37f, 1.0f, 1.05f, 3.0f}) {
    check(geometry.GetPointInfo(u).position);
    check(geometry.GetPointInfo(u).tangent);
  }

  BezierCurvesProjection projection;
  for (const Vec3 query : {Vec3(0, 0, 0), Vec3(1, -2, 0.5f), Vec3(-300, 40, 0)}) {
    Require(geometry.Projection(query, projection) == (segments > 0));
    check(projection.projection);
    for (const RangeFloat window :
         {RangeFloat(-0.05f, 0.05f), RangeFloat(0.3f, 0.4f), RangeFloat(0.9f, 1.1f),
          RangeFloat(-kInfinity, kInfinity), RangeFloat(-1e30f, 0.5f)}) {
      geometry.Projection(query, window, projection);
      check(projection.projection);
    }
    check(geometry.Projection(query));
  }

  std::vector<Vec3> vertices;
  geometry.GetDrawVertices(vertices, detail);
  Require(vertices.size() == static_cast<std::size_t>(segments) * perSegment);
  for (const Vec3 v : vertices) check(v);
  PolyLength<Vec3> length(vertices, Vec3::Distance, Vec3::Lerp);
  length.loop = geometry.loop();
  check(length.GetPoint(length.length() * 0.5f));

  geometry.GetDrawVertices(vertices, RangeFloat(0.1f, 0.8f), detail);
  for (const Vec3 v : vertices) check(v);
  geometry.GetDrawOffsetVertices(vertices, up, RangeFloat(-0.2f, 1.2f), 0.3f, detail);
  for (const Vec3 v : vertices) check(v);
  geometry.GetDrawOffsetVertices(vertices, up, -0.3f, detail);
  for (const Vec3 v : vertices) check(v);
  geometry.GetDrawStableOffsetVertices(vertices, up, 0.2f, detail);
  for (const Vec3 v : vertices) check(v);
  geometry.GetDrawVertices(vertices, RangeFloat(-kInfinity, kInfinity), detail);

  std::vector<BezierCurve> curves;
  geometry.GetCurves(curves);
  Zarn::Splines::ZarnPolyHelper::IsPointInside(curves, {0.1f, 0.2f, 0.3f});
  Zarn::Splines::ZarnPolyHelper::IsPointInsideY(curves, {0.1f, 0.2f, 0.3f});
  BezierCurvesFilter filter{std::span<const BezierCurve>(curves)};
  filter.Filter({0.5f, 0.5f, 0}, 1.0f);
  for (const BezierCurvesProjection& near : filter.filtered) check(near.projection);
  return 0;
}
