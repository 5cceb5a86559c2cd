#include "engine/assets/project_settings.h"

namespace engine {

void TimeSettings::Describe(TypeBuilder<TimeSettings>& b) {
  b.name("Engine.TimeSettings")
      .field("fixedDeltaTime", &TimeSettings::fixedDeltaTime)
      .field("maxDeltaTime", &TimeSettings::maxDeltaTime)
      .field("targetFrameRate", &TimeSettings::targetFrameRate);
}

void ScreenSettings::Describe(TypeBuilder<ScreenSettings>& b) {
  b.name("Engine.ScreenSettings")
      .field("width", &ScreenSettings::width)
      .field("height", &ScreenSettings::height);
}

void ProjectSettings::Describe(TypeBuilder<ProjectSettings>& b) {
  b.name("Engine.ProjectSettings")
      .field("buildScenes", &ProjectSettings::buildScenes)
      .field("inEditorMode", &ProjectSettings::inEditorMode)
      .field("time", &ProjectSettings::time)
      .field("screen", &ProjectSettings::screen)
      .field("sortingLayers", &ProjectSettings::sortingLayers);
}

}  // namespace engine
