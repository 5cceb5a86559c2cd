#pragma once

#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "toolkit/splines/zarn_spline.h"

namespace engine {
class Mesh;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Zarn::Splines {

// A strip between two splines, built on demand: lengthSegments rows along both splines by equal
// distance, each cut into widthSegments columns from the right spline to the left one, in the
// space of this component's object. Texture coordinates are (along, across), each 0 to 1.
class Zarn2SplineMesh : public engine::Behaviour {
  ENGINE_COMPONENT(Zarn2SplineMesh, "Zarn.Splines.Zarn2SplineMesh");

 public:
  // The most segments a record may ask for on either side: a strip has
  // (lengthSegments + 1) x (widthSegments + 1) vertices.
  static constexpr std::int32_t kMaxSegments = 1024;

  static void Describe(engine::TypeBuilder<Zarn2SplineMesh>& b);

  // Replaces the mesh's geometry with the strip: (lengthSegments + 1) x (widthSegments + 1)
  // vertices and two triangles per cell. Nothing happens without both splines, or when a
  // segment count is below 1.
  void BuildMesh(engine::Mesh& mesh) const;

  engine::Ref<ZarnSpline> leftSpline;
  engine::Ref<ZarnSpline> rightSpline;
  std::int32_t widthSegments = 2;
  std::int32_t lengthSegments = 10;

 private:
  // Holds loaded segment counts to kMaxSegments, with a logged error.
  void OnAfterDeserialize();
};

}  // namespace Zarn::Splines
