#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "engine/graphics/mesh.h"
#include "engine/reflect/type_builder.h"

namespace engine {

// Holds the mesh a MeshRenderer on the same object draws.
class MeshFilter : public Component {
  ENGINE_COMPONENT(MeshFilter, "Engine.MeshFilter");

 public:
  MeshFilter() = default;
  // The copy shares the shared mesh; an own mesh is copied for it.
  MeshFilter(const MeshFilter& other);

  static void Describe(TypeBuilder<MeshFilter>& b);

  Mesh* sharedMesh() const { return _sharedMesh.get(); }
  // Drops the filter's own copy if it had one.
  void SetSharedMesh(Mesh* mesh);

  // The filter's own copy of the shared mesh (an empty mesh when there is none), made on first
  // access; from then on it is the shared mesh too. The filter owns it and destroys it with
  // itself.
  Mesh& mesh();

 private:
  Ref<Mesh> _sharedMesh;
  std::unique_ptr<Mesh> _ownMesh;
};

}  // namespace engine
