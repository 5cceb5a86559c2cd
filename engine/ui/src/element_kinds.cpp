/*
 * Adds component types to the lookup table that canvas walks read. A type missing from the table
 * is classified once by casts, then stored by the address of its ComponentType for later lookups.
 */
#include "element_kinds.h"

#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"

namespace engine::detail {

std::uint8_t ElementKinds::Learn(const Component& component) {
  std::uint8_t kinds = 0;
  if (dynamic_cast<const RectTransform*>(&component) != nullptr) kinds |= kRectTransformKind;
  if (dynamic_cast<const CanvasGroup*>(&component) != nullptr) kinds |= kCanvasGroupKind;
  if (dynamic_cast<const Mask*>(&component) != nullptr) kinds |= kMaskKind;
  if (dynamic_cast<const RectClip*>(&component) != nullptr) kinds |= kRectClipKind;
  if (dynamic_cast<const Graphic*>(&component) != nullptr) kinds |= kGraphicKind;
  // Kept at most half full, so a probe ends soon.
  if ((_count + 1) * 2 > _slots.size()) {
    // Doubling keeps the size a power of two, which the index mask in Insert relies on. With 64
    // slots, the 33rd type triggers it.
    std::vector<Slot> old(_slots.size() * 2);
    old.swap(_slots);
    _count = 0;
    for (const Slot& slot : old) {
      if (slot.type != nullptr) Insert(slot.type, slot.kinds);
    }
  }
  Insert(&component.componentType(), kinds);
  return kinds;
}

// Does not look for duplicates and needs a free slot, so callers pass only absent types and grow
// first.
void ElementKinds::Insert(const ComponentType* type, std::uint8_t kinds) {
  const std::size_t mask = _slots.size() - 1;
  std::size_t i = Hash(type) & mask;
  while (_slots[i].type != nullptr) i = (i + 1) & mask;
  _slots[i] = {type, kinds};
  ++_count;
}

}  // namespace engine::detail
