#pragma once

#include <cstdint>
#include <initializer_list>

namespace engine {

template <class T>
class TypeBuilder;

// A set of the 32 object layers (SceneObject::layer), one bit each: what a query searches, what a
// raycaster sees. A default-made mask holds no layer, as an editor field starts.
struct LayerMask {
  std::uint32_t value = 0;

  // A content field of its own: {"value": bits} (described by engine/reflect).
  static void Describe(TypeBuilder<LayerMask>& b);

  static constexpr LayerMask Everything() { return {0xFFFFFFFFu}; }
  static constexpr LayerMask Nothing() { return {0u}; }
  // Layers outside 0..31 are left out.
  static constexpr LayerMask Of(std::initializer_list<int> layers) {
    LayerMask mask;
    for (const int layer : layers) {
      if (layer >= 0 && layer < 32) mask.value |= 1u << layer;
    }
    return mask;
  }

  constexpr bool Contains(int layer) const {
    return layer >= 0 && layer < 32 && ((value >> layer) & 1u) != 0;
  }
  friend constexpr bool operator==(LayerMask, LayerMask) = default;
};

}  // namespace engine
