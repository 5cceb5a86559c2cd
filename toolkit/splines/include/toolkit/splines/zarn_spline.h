#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "toolkit/splines/spline_geometry.h"
#include "toolkit/splines/spline_point.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Zarn::Splines {

// What the editor draws of a spline.
enum class SplineEditorVisibility : std::int32_t {
  None = 0,
  Geometry = 1,
  Tangents = 2,
};

// A spline as authored on a scene object: its points with their handle types. Runtime code never
// evaluates the component; it copies the points into a ZarnSplineGeometry it keeps, in local or
// world space, and asks the geometry.
class ZarnSpline : public engine::Behaviour {
  ENGINE_COMPONENT(ZarnSpline, "Zarn.Splines.ZarnSpline");

 public:
  static void Describe(engine::TypeBuilder<ZarnSpline>& b);

  // The largest detail a spline loaded from content keeps: every segment is sampled at
  // detail + 1 points, so the detail is what multiplies a small record into a large mesh.
  static constexpr std::int32_t kMaxDetail = 1024;

  ZarnSpline();

  // Fills target with this spline's loop flag, detail and points (local space). The target's
  // tension is its own.
  void CopyTo(Core::ZarnSplineGeometry& target) const;
  // The same with the points in world space.
  void CopyToWorld(Core::ZarnSplineGeometry& target) const;
  // Takes the loop flag and the points of source; the detail stays.
  void CopyFrom(const Core::ZarnSplineGeometry& source);

  std::vector<Core::ZarnSplinePoint> points;
  bool loop = false;
  std::int32_t detail = 32;
  // Read only by the curves filter, which then runs every segment backwards.
  bool reverse = false;

  // Authoring settings; nothing at run time reads them.
  // Geometry and Tangents.
  SplineEditorVisibility editorVisibility = static_cast<SplineEditorVisibility>(3);
  bool useWorldSpace = false;
  bool useWidthLeft = false;
  bool useWidthRight = false;
  float widthScale = 1.0f;

 private:
  // Holds a loaded detail to kMaxDetail, with a logged error.
  void OnAfterDeserialize();
};

}  // namespace Zarn::Splines
