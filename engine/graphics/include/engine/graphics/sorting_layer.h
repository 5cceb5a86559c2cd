#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The project's sorting layers, drawn in list order: a renderer on a later layer draws over one
// on an earlier layer, whatever their orders. "Default" (id 0) always exists; the project file
// sets the list. Layers are kept by the current engine.
class SortingLayer {
 public:
  struct Layer {
    int id = 0;
    std::string name;
  };

  // Replaces the list: the names in drawing order, each once. "Default" keeps id 0 and goes
  // first when the list leaves it out; other layers get ids 1, 2, ... in list order. Empty and
  // repeated names are refused (std::invalid_argument) and the list stays as it was.
  static void SetLayers(const std::vector<std::string>& namesInOrder);
  static const std::vector<Layer>& layers();

  // 0 (Default) for an unknown name.
  static int NameToID(std::string_view name);
  // Empty for an unknown id.
  static std::string_view IDToName(int id);
  // The layer's place in the drawing order; 0 for an unknown id (Default's place when it leads).
  static int GetLayerValueFromID(int id);
  static int GetLayerValueFromName(std::string_view name);
  static bool IsValid(int id);
};

}  // namespace engine
