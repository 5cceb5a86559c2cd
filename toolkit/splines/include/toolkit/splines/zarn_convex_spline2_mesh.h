#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "engine/graphics/mesh_filter.h"
#include "toolkit/splines/zarn_spline.h"

namespace engine {
class Mesh;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Zarn::Splines {

// A filled convex shape inside a closed spline, built on demand as a fan, in the space of the
// mesh filter's object. With addCenter the fan turns about that space's origin; without it, about
// the outline's first point. No texture coordinates.
class ZarnConvexSpline2Mesh : public engine::Behaviour {
  ENGINE_COMPONENT(ZarnConvexSpline2Mesh, "Zarn.Splines.ZarnConvexSpline2Mesh");

 public:
  static void Describe(engine::TypeBuilder<ZarnConvexSpline2Mesh>& b);

  // Replaces the mesh's geometry with the fan. Nothing happens without the spline or the mesh
  // filter, or when the spline gives no outline point.
  void BuildMesh(engine::Mesh& mesh) const;

  engine::Ref<ZarnSpline> spline;
  engine::Ref<engine::MeshFilter> meshFilter;
  bool addCenter = true;
};

// A ring inside a closed spline, built on demand: from the spline out to innerR from the origin
// of the mesh filter's space, along every outline point. u runs along the ring (uScale times
// over it), v from the inner edge (0) to the spline (1).
class ZarnConvexSpline2RingMesh : public engine::Behaviour {
  ENGINE_COMPONENT(ZarnConvexSpline2RingMesh, "Zarn.Splines.ZarnConvexSpline2RingMesh");

 public:
  static void Describe(engine::TypeBuilder<ZarnConvexSpline2RingMesh>& b);

  // Replaces the mesh's geometry with the ring. Nothing happens without the spline or the mesh
  // filter, or when the spline gives no outline point.
  void BuildMesh(engine::Mesh& mesh) const;

  engine::Ref<ZarnSpline> spline;
  engine::Ref<engine::MeshFilter> meshFilter;
  float innerR = 1.0f;
  float uScale = 1.0f;
};

}  // namespace Zarn::Splines
