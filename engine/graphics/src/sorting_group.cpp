/*
 * Holds a sorting group's layer and order, and keeps a count of enabled groups in the graphics
 * state. The layer is stored by name and turned into an id on request.
 */
#include "engine/graphics/sorting_group.h"

#include "engine/graphics/sorting_layer.h"
#include "graphics_state.h"

namespace engine {

void SortingGroup::Describe(TypeBuilder<SortingGroup>& b) {
  b.name("Engine.SortingGroup")
      .field("sortingLayerName", &SortingGroup::_sortingLayerName)
      .field("sortingOrder", &SortingGroup::_sortingOrder);
}

void SortingGroup::OnEnable() {
  if (detail::GraphicsState* state = detail::FindGraphics()) ++state->liveSortingGroups;
}

void SortingGroup::OnDisable() {
  detail::GraphicsState* state = detail::FindGraphics();
  // The test for zero keeps an unmatched disable from driving the count negative.
  if (state != nullptr && state->liveSortingGroups > 0) --state->liveSortingGroups;
}

int SortingGroup::sortingLayerID() const { return SortingLayer::NameToID(_sortingLayerName); }

void SortingGroup::SetSortingLayerID(int id) {
  const std::string_view name = SortingLayer::IDToName(id);
  // An id that gives an empty name falls back to "Default".
  _sortingLayerName = name.empty() ? std::string("Default") : std::string(name);
}

}  // namespace engine
