#pragma once

#include <string>
#include <vector>

#include "engine/reflect/type_builder.h"

namespace engine {

struct TimeSettings {
  float fixedDeltaTime = 0.02f;
  float maxDeltaTime = 1.0f / 3.0f;
  int targetFrameRate = 60;

  static void Describe(TypeBuilder<TimeSettings>& b);
};

// The screen's size in pixels; headless runs have no other.
struct ScreenSettings {
  // The largest side a render target may have (the graphics module's texture limit).
  static constexpr int kMaxSide = 16384;

  int width = 1920;
  int height = 1080;

  static void Describe(TypeBuilder<ScreenSettings>& b);
};

// Two object layers (0 .. 31).
struct LayerPair {
  int layerA = 0;
  int layerB = 0;

  static void Describe(TypeBuilder<LayerPair>& b);
};

// The 2D physics' layer collision matrix: every pair of layers collides but these.
struct Physics2DSettings {
  std::vector<LayerPair> ignoreLayerCollisions;

  static void Describe(TypeBuilder<Physics2DSettings>& b);
};

// project.json: the project's settings, read through the registry like any other content.
//   {"buildScenes": ["scenes/Boot.scene.json", "scenes/Menu.scene.json"], "inEditorMode": false,
//    "time": {"fixedDeltaTime": 0.02, "maxDeltaTime": 0.3333, "targetFrameRate": 60},
//    "screen": {"width": 1920, "height": 1080}, "sortingLayers": ["Background", "Default"],
//    "physics2d": {"ignoreLayerCollisions": [{"layerA": 8, "layerB": 9}]}}
// Modules above the asset system apply theirs (Assets::AddProjectSettingsHandler).
struct ProjectSettings {
  // Scene files in build-index order; index 0 is the first scene of a run.
  std::vector<std::string> buildScenes;
  // Whether the program behaves as inside the development environment (Application::inEditorMode).
  bool inEditorMode = false;
  TimeSettings time;
  ScreenSettings screen;
  // The sorting layers in drawing order, each name once; "Default" goes first when left out.
  std::vector<std::string> sortingLayers;
  Physics2DSettings physics2d;

  static void Describe(TypeBuilder<ProjectSettings>& b);
};

}  // namespace engine
