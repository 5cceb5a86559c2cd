#include "engine/graphics/sorting_group.h"

#include "engine/graphics/sorting_layer.h"

namespace engine {

void SortingGroup::Describe(TypeBuilder<SortingGroup>& b) {
  b.name("Engine.SortingGroup")
      .field("sortingLayerName", &SortingGroup::_sortingLayerName)
      .field("sortingOrder", &SortingGroup::_sortingOrder);
}

int SortingGroup::sortingLayerID() const { return SortingLayer::NameToID(_sortingLayerName); }

void SortingGroup::SetSortingLayerID(int id) {
  const std::string_view name = SortingLayer::IDToName(id);
  _sortingLayerName = name.empty() ? std::string("Default") : std::string(name);
}

}  // namespace engine
