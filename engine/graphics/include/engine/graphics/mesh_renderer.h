#pragma once

#include "engine/core/component_type.h"
#include "engine/graphics/renderer.h"
#include "engine/reflect/type_builder.h"

namespace engine {

// Draws the mesh of the MeshFilter on its object: sub-mesh i with material i. Extra sub-meshes
// without a material are not drawn; extra materials draw the last sub-mesh again.
class MeshRenderer : public Renderer {
  ENGINE_COMPONENT(MeshRenderer, "Engine.MeshRenderer");

 public:
  static void Describe(TypeBuilder<MeshRenderer>& b);

  Bounds bounds() const override;
  void Draw(DrawSink& sink) const override;
};

}  // namespace engine
