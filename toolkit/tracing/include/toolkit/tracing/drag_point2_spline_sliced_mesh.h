/*
 * Declares the link between a DragPoint, which reports progress, and the SplineSlicedMesh and
 * MeshRenderer that show it.
 */
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "engine/graphics/mesh_renderer.h"
#include "toolkit/tracing/drag_point.h"
#include "toolkit/tracing/spline_sliced_mesh.h"

namespace engine {
// A declaration is enough because Describe takes the builder by reference, so files that include
// this header need no builder definition.
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Zarn::Game::LearnWrite {

// Draws the ribbon up to the thumb's progress. Nothing is drawn until the first progress report.
class DragPoint2SplineSlicedMesh : public engine::Behaviour {
  ENGINE_COMPONENT(DragPoint2SplineSlicedMesh, "Zarn.Game.LearnWrite.DragPoint2SplineSlicedMesh");

 public:
  static void Describe(engine::TypeBuilder<DragPoint2SplineSlicedMesh>& b);

  void UpdateAmount(float amount);

  // Replaces all three references together and does nothing else: it makes no subscription and
  // leaves the mesh and renderer untouched.
  void Set(engine::Ref<DragPoint> dragPoint, engine::Ref<SplineSlicedMesh> mesh,
           engine::Ref<engine::MeshRenderer> renderer) {
    _dragPoint = dragPoint;
    _splineSlicedMesh = mesh;
    _renderer = renderer;
  }

 private:
  void Awake();

  engine::Ref<DragPoint> _dragPoint;
  engine::Ref<SplineSlicedMesh> _splineSlicedMesh;
  engine::Ref<engine::MeshRenderer> _renderer;
};

}  // namespace Zarn::Game::LearnWrite
