#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "element_kinds.h"
#include "engine/core/stable_list.h"
#include "engine/graphics/material.h"

namespace engine {
class Canvas;
class Renderer;
}  // namespace engine

namespace engine::detail {

// The UI of one engine: its enabled canvases, in the order they were enabled, the material
// graphics draw with when they have none, and what component types are to the canvas walks.
struct UiState {
  StableList<Canvas*> canvases;
  std::unique_ptr<Material> defaultMaterial;
  std::vector<Canvas*> overlays;  // scratch of the overlay pass
  std::vector<const Renderer*> overlayRenderers;
  ElementKinds elementKinds;  // what each component type is to a canvas walk
  // Bumped whenever a rect's anchors, pivot, size or anchored position is set: with the world's
  // structure and activation versions, what a canvas's layout depends on.
  std::uint64_t layoutVersion = 0;
};

UiState* FindUi() noexcept;
// Throws when the UI module is not installed in the current engine.
UiState& Ui();

}  // namespace engine::detail
