#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/reflect/type_builder.h"

namespace engine {

// Sorts the renderers of its object and its descendants as one unit: the group takes its place
// among the other renderers by its own layer, order, distance and creation, and inside it the
// renderers sort among themselves the same way. Groups nest. Only an enabled group counts.
class SortingGroup : public Behaviour {
  ENGINE_COMPONENT(SortingGroup, "Engine.SortingGroup");

 public:
  static void Describe(TypeBuilder<SortingGroup>& b);

  const std::string& sortingLayerName() const { return _sortingLayerName; }
  void SetSortingLayerName(std::string name) { _sortingLayerName = std::move(name); }
  int sortingLayerID() const;
  void SetSortingLayerID(int id);
  int sortingOrder() const { return _sortingOrder; }
  void SetSortingOrder(int order) { _sortingOrder = order; }

 private:
  // Counted among the live groups, so draws look for groups only while there are any.
  void OnEnable();
  void OnDisable();

  std::string _sortingLayerName = "Default";
  int _sortingOrder = 0;
};

}  // namespace engine
