/*
 * Makes the painted ribbon follow the thumb: each amount the thumb reports becomes the ribbon's
 * finish amount. The renderer stays off from Awake until the first report, so nothing is drawn on
 * an untouched stroke.
 */
#include "toolkit/tracing/drag_point2_spline_sliced_mesh.h"

#include <string>

#include "engine/math/mathf.h"
#include "engine/reflect/type_builder.h"

namespace Zarn::Game::LearnWrite {

void DragPoint2SplineSlicedMesh::Describe(engine::TypeBuilder<DragPoint2SplineSlicedMesh>& b) {
  b.name(std::string(kEngineTypeName))
      .field("_dragPoint", &DragPoint2SplineSlicedMesh::_dragPoint)
      .field("_splineSlicedMesh", &DragPoint2SplineSlicedMesh::_splineSlicedMesh)
      .field("_renderer", &DragPoint2SplineSlicedMesh::_renderer);
}

// DragPoint's own Awake reports no amount, so the order in which the two Awake calls run does not
// matter.
void DragPoint2SplineSlicedMesh::Awake() {
  if (DragPoint* dragPoint = _dragPoint.get()) {
    dragPoint->OnUpdateAmount += engine::Bind(engine::Ref<DragPoint2SplineSlicedMesh>(this),
                                              &DragPoint2SplineSlicedMesh::UpdateAmount);
  }
  if (SplineSlicedMesh* mesh = _splineSlicedMesh.get()) mesh->SetFinishAmount(0.0f);
  if (engine::MeshRenderer* renderer = _renderer.get()) renderer->SetEnabled(false);
}

void DragPoint2SplineSlicedMesh::UpdateAmount(float amount) {
  if (engine::MeshRenderer* renderer = _renderer.get()) renderer->SetEnabled(true);
  if (SplineSlicedMesh* mesh = _splineSlicedMesh.get()) {
    // The thumb passes amounts on unclamped, so the range is enforced here.
    mesh->SetFinishAmount(engine::Mathf::Clamp01(amount));
  }
}

}  // namespace Zarn::Game::LearnWrite
