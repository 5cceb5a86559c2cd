#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "engine/graphics/line_renderer.h"
#include "toolkit/splines/zarn_spline.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Zarn::Splines {

// Lays a line renderer along a spline, on demand.
class ZarnSpline2Line : public engine::Behaviour {
  ENGINE_COMPONENT(ZarnSpline2Line, "Zarn.Splines.ZarnSpline2Line");

 public:
  static void Describe(engine::TypeBuilder<ZarnSpline2Line>& b);

  void SetSourceSpline(ZarnSpline* spline) { _sourceSpline = spline; }
  void SetTargetLine(engine::LineRenderer* line) { _targetLine = line; }

  // The line, in its own object's space, gets the spline's samples at the spline's detail (the
  // point two segments share twice) and its loop flag. Nothing happens without both.
  void BuildLine() const;

 private:
  engine::Ref<ZarnSpline> _sourceSpline;
  engine::Ref<engine::LineRenderer> _targetLine;
};

}  // namespace Zarn::Splines
