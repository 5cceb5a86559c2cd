#pragma once

#include <span>

#include "engine/core/ref.h"

namespace engine {
class Mesh;
}  // namespace engine

namespace Zarn::Splines {

class ZarnSpline;

// For authoring tools: something that can write its geometry into a mesh.
class IMeshBuilder {
 public:
  virtual void BuildMesh(engine::Mesh& mesh) = 0;

 protected:
  ~IMeshBuilder() = default;
};

// For authoring tools: told when splines under it were changed in the editor.
class IChildSplineEditorChangesListener {
 public:
  virtual void ChildSplinesEditorChanged(std::span<const engine::Ref<ZarnSpline>> splines) = 0;

 protected:
  ~IChildSplineEditorChangesListener() = default;
};

}  // namespace Zarn::Splines
