#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"
#include "toolkit/meshes/ellipse_builder.h"
#include "toolkit/meshes/mesh_buffers.h"
#include "toolkit/meshes/mesh_index_builder.h"
#include "toolkit/meshes/mesh_vertex_builder.h"

namespace ZarnGeometry::Core::MeshBuilders {

// Appends procedural shapes to vertex and index lists: a subdivided plane, a strip along a
// closed outline and elliptic rings. Shapes can follow one another in one builder; each numbers
// its triangles from its own first vertex. Callers may read the lists directly or Build them
// into fixed buffers for a mesh.
//
// A count below 1 (plane cells, ring segments) or an empty outline appends no vertex and no
// triangle: the fractions along a shape are taken over its count.
class MeshBuilder {
 public:
  using VertexFunc = std::function<engine::Vec3(engine::Vec3)>;
  using ColorFunc = std::function<engine::Color(engine::Vec3, engine::Color)>;
  using UvFunc = std::function<engine::Vec2(engine::Vec3, engine::Vec2)>;

  static engine::Vec3 DummyVertexFunc(engine::Vec3 p) { return p; }
  static engine::Color DummyColorFunc(engine::Vec3, engine::Color color) { return color; }
  static engine::Vec2 DummyUvFunc(engine::Vec3, engine::Vec2 uv) { return uv; }

  // Numbers the next shape's indices from the current vertex count. Every shape calls it first.
  void StartSubMesh() { indexBuilder.baseIndex = vertexBuilder.Count(); }

  // A grid of (countX + 1) x (countY + 1) vertices over the box's x-y rectangle (its z is not
  // used), row by row from min.y (max.y with inverseYOrder), each row from min.x (max.x with
  // inverseXOrder); vertex (j, i) has index i * (countX + 1) + j. Two triangles per cell, split
  // along (a, d) or, with inverseDiagonal, along (b, c).
  void Plane(const engine::Bounds& bounds, std::int32_t countX, std::int32_t countY);
  // A strip of the given thickness centred on the closed outline, at z 0 in the outline's own
  // coordinates (`center` is not used). u runs 0 to 1 across, v along the outline, tilesCount
  // times over its length (0 along an outline of no length).
  void Poly(engine::Vec2 center, std::span<const engine::Vec2> vertices, float thickness,
            float tilesCount);
  // A ring of the given thickness around the ellipse of radii r, inner edge first per segment.
  void Ellipse(engine::Vec3 center, engine::Vec2 r, float thickness, std::int32_t segmentsCount);
  // The same with soft edges: `smooth` of the thickness fades out, half on each side. The hooks
  // are not applied.
  void Ellipse(engine::Vec3 center, engine::Vec2 r, float thickness, float smooth,
               std::int32_t segmentsCount);

  // Fixed buffers holding every vertex and index appended so far.
  MeshBuffer Build() const { return {vertexBuilder.Build(), indexBuilder.Build()}; }

  MeshVertexBuilder vertexBuilder;
  MeshIndexBuilder indexBuilder;
  engine::Color color = engine::Color::white;
  // Applied to every vertex of Plane, Poly and the hard-edged Ellipse: the position first, then
  // the texture coordinate and the colour of the moved position.
  VertexFunc vertexFunc = &DummyVertexFunc;
  ColorFunc colorFunc = &DummyColorFunc;
  UvFunc uvFunc = &DummyUvFunc;
  bool inverseYOrder = false;
  bool inverseXOrder = false;
  bool inverseDiagonal = false;

 private:
  // StartSubMesh, and notes whether the hooks are the defaults, which a shape then skips.
  void StartShape();
  // Appends one vertex through the three hooks.
  void AddHooked(engine::Vec3 position, engine::Vec2 uv);

  EllipseBuilder _ellipseBuilder;
  bool _defaultHooks = false;
};

}  // namespace ZarnGeometry::Core::MeshBuilders
