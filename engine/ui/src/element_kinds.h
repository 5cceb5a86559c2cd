#pragma once

// What a component is to a canvas walk, by the engine's own type of the component: found once
// per type (the only casts), then read from a small open-addressed table, so walking a canvas
// tests no C++ type information per element.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_type.h"

namespace engine::detail {

enum ElementKind : std::uint8_t {
  kRectTransformKind = 1u << 0,
  kCanvasGroupKind = 1u << 1,
  kMaskKind = 1u << 2,
  kRectClipKind = 1u << 3,
  kGraphicKind = 1u << 4,
};

class ElementKinds {
 public:
  ElementKinds() : _slots(kFirstSize) {}

  // The ElementKind bits of the component's type.
  std::uint8_t Of(const Component& component) {
    const ComponentType* type = &component.componentType();
    const std::size_t mask = _slots.size() - 1;
    for (std::size_t i = Hash(type) & mask;; i = (i + 1) & mask) {
      const Slot& slot = _slots[i];
      if (slot.type == type) return slot.kinds;
      if (slot.type == nullptr) return Learn(component);
    }
  }

 private:
  static constexpr std::size_t kFirstSize = 64;

  struct Slot {
    const ComponentType* type = nullptr;
    std::uint8_t kinds = 0;
  };

  static std::size_t Hash(const ComponentType* type) {
    const auto bits = reinterpret_cast<std::uintptr_t>(type);
    return static_cast<std::size_t>((bits >> 4) ^ (bits >> 12));
  }

  std::uint8_t Learn(const Component& component);
  void Insert(const ComponentType* type, std::uint8_t kinds);

  std::vector<Slot> _slots;
  std::size_t _count = 0;
};

}  // namespace engine::detail
