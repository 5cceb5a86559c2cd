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

// project.json: the project's settings, read through the registry like any other content.
//   {"buildScenes": ["scenes/Boot.scene.json", "scenes/Menu.scene.json"], "inEditorMode": false,
//    "time": {"fixedDeltaTime": 0.02, "maxDeltaTime": 0.3333, "targetFrameRate": 60}}
struct ProjectSettings {
  // Scene files in build-index order; index 0 is the first scene of a run.
  std::vector<std::string> buildScenes;
  // Whether the program behaves as inside the development environment (Application::inEditorMode).
  bool inEditorMode = false;
  TimeSettings time;

  static void Describe(TypeBuilder<ProjectSettings>& b);
};

}  // namespace engine
