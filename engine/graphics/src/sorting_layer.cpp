/*
 * Keeps the ordered list of sorting layers in the shared graphics state and translates between a
 * layer's id, its name and its place in the order. SetLayers checks a whole new list before
 * swapping it in, so a rejected list leaves the old one in force. The lookups scan the current
 * list, and an unknown name or id sorts as Default.
 */
#include "engine/graphics/sorting_layer.h"

#include <stdexcept>

#include "graphics_state.h"

namespace engine {

void SortingLayer::SetLayers(const std::vector<std::string>& namesInOrder) {
  std::vector<Layer> layers;
  bool hasDefault = false;
  for (const std::string& name : namesInOrder) {
    if (name.empty()) throw std::invalid_argument("a sorting layer needs a name");
    for (const Layer& layer : layers) {
      if (layer.name == name) {
        throw std::invalid_argument("sorting layer '" + name + "' is listed twice");
      }
    }
    hasDefault = hasDefault || name == "Default";
    layers.push_back({0, name});
  }
  if (!hasDefault) layers.insert(layers.begin(), {0, "Default"});
  int next = 1;
  // Default has id 0 wherever it stands and the others count up from 1: {Back, Default, Front}
  // gets ids 1, 0, 2 but layer values 0, 1, 2.
  for (Layer& layer : layers) layer.id = layer.name == "Default" ? 0 : next++;
  detail::GraphicsState& state = detail::Graphics();
  state.sortingLayers = std::move(layers);
  ++state.sortingLayersVersion;
}

const std::vector<SortingLayer::Layer>& SortingLayer::layers() {
  return detail::Graphics().sortingLayers;
}

int SortingLayer::NameToID(std::string_view name) {
  for (const Layer& layer : layers()) {
    if (layer.name == name) return layer.id;
  }
  return 0;
}

std::string_view SortingLayer::IDToName(int id) {
  for (const Layer& layer : layers()) {
    if (layer.id == id) return layer.name;
  }
  return {};
}

int SortingLayer::GetLayerValueFromID(int id) {
  const auto& list = layers();
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].id == id) return static_cast<int>(i);
  }
  // Ends after one more scan because SetLayers guarantees an entry with id 0.
  return GetLayerValueFromID(0);
}

int SortingLayer::GetLayerValueFromName(std::string_view name) {
  return GetLayerValueFromID(NameToID(name));
}

bool SortingLayer::IsValid(int id) { return !IDToName(id).empty(); }

}  // namespace engine
