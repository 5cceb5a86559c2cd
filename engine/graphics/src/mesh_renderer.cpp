/*
 * Draws the mesh of the MeshFilter found through GetComponent, one batch per material, with
 * vertices moved to world space on the way to the sink. Nothing is cached: bounds and drawing look
 * up the filter and mesh on each call, and without a mesh the bounds shrink to a point and nothing
 * is drawn.
 */
#include "engine/graphics/mesh_renderer.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/graphics/draw_sink.h"
#include "engine/graphics/mesh_filter.h"
#include "engine/math/matrix4x4.h"
#include "render_bounds.h"

namespace engine {

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& b) {
  b.name("Engine.MeshRenderer");
  DescribeSorting(b);
  DescribeMaterials(b);
}

Bounds MeshRenderer::bounds() const {
  const MeshFilter* filter = GetComponent<MeshFilter>();
  const Mesh* mesh = filter != nullptr ? filter->sharedMesh() : nullptr;
  if (mesh == nullptr) return Bounds(transform().position(), Vec3::zero);
  return detail::TransformBounds(transform().localToWorldMatrix(), mesh->bounds());
}

void MeshRenderer::Draw(DrawSink& sink) const {
  const MeshFilter* filter = GetComponent<MeshFilter>();
  const Mesh* mesh = filter != nullptr ? filter->sharedMesh() : nullptr;
  if (mesh == nullptr || mesh->vertexCount() == 0 || mesh->subMeshCount() == 0) return;
  const Matrix4x4& toWorld = transform().localToWorldMatrix();
  const std::vector<Vec3>& vertices = mesh->vertices();
  const std::vector<Vec2>& uv = mesh->uv();
  const std::vector<Color>& colors = mesh->colors();
  const int draws = std::max(materialCount(), 1);
  for (int i = 0; i < draws; ++i) {
    // Extra materials redraw the last sub-mesh: three materials on two sub-meshes draw 0, 1, 1.
    // Sub-meshes beyond the material count are not drawn.
    const std::vector<std::int32_t>& triangles =
        mesh->GetTriangles(std::min(i, mesh->subMeshCount() - 1));
    if (triangles.empty()) continue;
    sink.Begin(DrawMaterial(i));
    // Every batch sends the whole vertex list in order, so the mesh's indices can be passed on
    // unchanged.
    for (std::size_t v = 0; v < vertices.size(); ++v) {
      sink.AddVertex(toWorld.MultiplyPoint3x4(vertices[v]), uv.empty() ? Vec2::zero : uv[v],
                     colors.empty() ? Color::white : colors[v]);
    }
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
      sink.AddTriangle(static_cast<std::uint32_t>(triangles[t]),
                       static_cast<std::uint32_t>(triangles[t + 1]),
                       static_cast<std::uint32_t>(triangles[t + 2]));
    }
  }
}

}  // namespace engine
