#include "engine/assets/project_settings.h"

namespace engine {

void TimeSettings::Describe(TypeBuilder<TimeSettings>& b) {
  b.name("Engine.TimeSettings")
      .field("fixedDeltaTime", &TimeSettings::fixedDeltaTime)
      .field("maxDeltaTime", &TimeSettings::maxDeltaTime)
      .field("targetFrameRate", &TimeSettings::targetFrameRate);
}

void ProjectSettings::Describe(TypeBuilder<ProjectSettings>& b) {
  b.name("Engine.ProjectSettings")
      .field("buildScenes", &ProjectSettings::buildScenes)
      .field("inEditorMode", &ProjectSettings::inEditorMode)
      .field("time", &ProjectSettings::time);
}

}  // namespace engine
