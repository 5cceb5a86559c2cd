#pragma once

#include <cstdint>
#include <vector>

#include "toolkit/meshes/mesh_buffers.h"

namespace ZarnGeometry::Core::MeshBuilders {

// A growing triangle index list. Every index appended is offset by `baseIndex`, so a shape
// numbers its vertices from its own first one.
class MeshIndexBuilder {
 public:
  MeshIndexBuilder& Add(std::int32_t index) {
    indices.push_back(index + baseIndex);
    return *this;
  }
  MeshIndexBuilder& Add(std::int32_t i0, std::int32_t i1, std::int32_t i2) {
    return Add(i0).Add(i1).Add(i2);
  }
  // Empties the list; the base stays.
  void Clear() { indices.clear(); }
  // A buffer of exactly the indices held, all in use.
  MeshIndexBuffer Build() const;

  std::vector<std::int32_t> indices;
  std::int32_t baseIndex = 0;
};

}  // namespace ZarnGeometry::Core::MeshBuilders
