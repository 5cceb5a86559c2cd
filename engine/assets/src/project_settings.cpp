/*
 * Describes the settings records to the reflection system, tying each field's name to its member.
 * The content reader looks up JSON keys by such names, so renaming one here makes existing project
 * files fail with an unknown field.
 */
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

void LayerPair::Describe(TypeBuilder<LayerPair>& b) {
  b.name("Engine.LayerPair")
      .field("layerA", &LayerPair::layerA)
      .field("layerB", &LayerPair::layerB);
}

void Physics2DSettings::Describe(TypeBuilder<Physics2DSettings>& b) {
  b.name("Engine.Physics2DSettings")
      .field("ignoreLayerCollisions", &Physics2DSettings::ignoreLayerCollisions);
}

// ReadProjectSettings spells several of these names out in its error messages, so the two have to
// be changed together. Ranges and duplicates are checked there as well, not in these descriptions.
void ProjectSettings::Describe(TypeBuilder<ProjectSettings>& b) {
  b.name("Engine.ProjectSettings")
      .field("buildScenes", &ProjectSettings::buildScenes)
      .field("inEditorMode", &ProjectSettings::inEditorMode)
      .field("time", &ProjectSettings::time)
      .field("screen", &ProjectSettings::screen)
      .field("sortingLayers", &ProjectSettings::sortingLayers)
      .field("physics2d", &ProjectSettings::physics2d);
}

}  // namespace engine
