/*
 * Shows a skeleton as one textured quad built from its data's bounds. The playback base reports
 * changes through ViewChanged, which leads to RefreshMesh; that rebuilds the component's own mesh
 * and passes it, with the drawn material, to the filter and renderer beside it. Enabling joins the
 * module's update list through _ticket, and disabling or destruction leaves it.
 */
#include "engine/skeletal/skeletal_animator.h"

#include <array>

#include "engine/core/scene_object.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/mesh_filter.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/skeletal/skeletal_module.h"

namespace engine {

// The mesh and the ticket are left out of the copy, which makes its own mesh on its first refresh
// and joins the updates through its own OnEnable.
SkeletalAnimator::SkeletalAnimator(const SkeletalAnimator& other)
    : Behaviour(other), SkeletalPlayback(other) {}

SkeletalAnimator::~SkeletalAnimator() { SkeletalModule::Leave(_ticket); }

void SkeletalAnimator::Describe(TypeBuilder<SkeletalAnimator>& b) {
  b.name("Engine.SkeletalAnimator");
  DescribePlayback(b);
}

SkeletalAnimator& SkeletalAnimator::AddTo(SceneObject& object) {
  // The filter and renderer go on first, because RefreshMesh returns early when it finds no
  // filter.
  object.GetOrAddComponent<MeshFilter>();
  object.GetOrAddComponent<MeshRenderer>();
  return object.AddComponent<SkeletalAnimator>();
}

// Passing false keeps a state that was already built before this call.
void SkeletalAnimator::Awake() { Initialize(false); }

void SkeletalAnimator::OnEnable() { SkeletalModule::Join(*this, _ticket); }

void SkeletalAnimator::OnDisable() { SkeletalModule::Leave(_ticket); }

MeshRenderer* SkeletalAnimator::meshRenderer() const { return GetComponent<MeshRenderer>(); }

void SkeletalAnimator::ViewChanged() { RefreshMesh(); }

void SkeletalAnimator::RefreshMesh() {
  MeshFilter* filter = GetComponent<MeshFilter>();
  if (filter == nullptr) return;
  if (_mesh == nullptr) {
    _mesh = std::make_unique<Mesh>();
    _mesh->SetName(name() + " skeleton");
    _mesh->MarkDynamic();
  }
  const SkeletalData* data = skeletonData();
  if (data == nullptr) {
    _mesh->Clear();
  } else {
    // The bounds as one quad, mirrored about the skeleton's origin by the flips.
    const Rect& box = data->bounds();
    // A flip mirrors about the origin, not the box's centre: x from 0 to 2 becomes 0 to -2.
    const float sx = flipX() ? -1.0f : 1.0f;
    const float sy = flipY() ? -1.0f : 1.0f;
    const std::array<Vec3, 4> corners = {
        Vec3(box.xMin() * sx, box.yMin() * sy, 0), Vec3(box.xMax() * sx, box.yMin() * sy, 0),
        Vec3(box.xMin() * sx, box.yMax() * sy, 0), Vec3(box.xMax() * sx, box.yMax() * sy, 0)};
    const std::array<Vec2, 4> uv = {Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Vec2(1, 1)};
    const std::array<Color, 4> colors = {Color::white, Color::white, Color::white, Color::white};
    // Both triangles share the diagonal between corners 1 and 2 and wind the same way.
    const std::array<std::int32_t, 6> triangles = {0, 1, 2, 2, 1, 3};
    if (_mesh->vertexCount() != 4) _mesh->Clear();
    _mesh->SetVertices(corners);
    _mesh->SetUV(uv);
    _mesh->SetColors(colors);
    _mesh->SetTriangles(triangles);
    _mesh->RecalculateBounds();
  }
  if (filter->sharedMesh() != _mesh.get()) filter->SetSharedMesh(_mesh.get());
  if (MeshRenderer* renderer = meshRenderer()) {
    Material* drawn = drawnMaterial();
    // Without a drawn material the renderer keeps what it has; one holding several materials is
    // set again even if its first already matches.
    if (drawn != nullptr &&
        (renderer->sharedMaterial() != drawn || renderer->materialCount() != 1)) {
      renderer->SetSharedMaterial(drawn);
    }
  }
}

}  // namespace engine
