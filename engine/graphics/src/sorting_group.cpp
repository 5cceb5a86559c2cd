#include "engine/graphics/sorting_group.h"

#include "engine/graphics/sorting_layer.h"

namespace engine {

void SortingGroup::Describe(TypeBuilder<SortingGroup>& b) {
  b.name("Engine.SortingGroup")
      .field("sortingLayerName", &SortingGroup::sortingLayerName_)
      .field("sortingOrder", &SortingGroup::sortingOrder_);
}

int SortingGroup::sortingLayerID() const { return SortingLayer::NameToID(sortingLayerName_); }

void SortingGroup::SetSortingLayerID(int id) {
  const std::string_view name = SortingLayer::IDToName(id);
  sortingLayerName_ = name.empty() ? std::string("Default") : std::string(name);
}

}  // namespace engine
