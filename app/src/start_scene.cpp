/*
 * Opens a content folder, starts the named scene through the scene manager and runs the requested
 * frames. Single frames run until the start is done, has failed or has used up the budget, and the
 * remainder then runs in one call. An error ends up in the report instead of a scene name.
 */
#include "start_scene.h"

#include "engine/assets/assets.h"
#include "engine/assets/operation_handle.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/scene/scene_manager.h"

namespace tuffin {

StartSceneReport RunStartScene(const std::filesystem::path& content, const std::string& scene,
                               int frames, const FrameRunner& run) {
  StartSceneReport report;
  if (!engine::Assets::OpenContent(content)) {
    report.error = "the content folder " + content.string() + " cannot be opened";
    return report;
  }
  const int first = engine::Time::frameCount();
  const engine::OperationHandle starting = engine::SceneManager::StartInScene(scene);
  // The scene activates in a later frame; a run too short to see it reports what it has.
  while (!starting.isDone() && (frames < 0 || engine::Time::frameCount() - first < frames)) {
    if (!run(1)) break;
  }
  if (!starting.error().empty()) {
    report.error = starting.error();
  } else {
    const int ran = engine::Time::frameCount() - first;
    // Frames used for starting are taken off: 600 asked for and 2 used leaves 598. A negative
    // count stays open-ended.
    if (frames < 0 || ran < frames) run(frames < 0 ? -1 : frames - ran);
    report.activeScene = engine::SceneManager::GetActiveScene().name();
  }
  report.frames = engine::Time::frameCount() - first;
  return report;
}

std::string FormatSummary(const StartSceneReport& report) {
  // The prefix goes before a folder that cannot be opened as well as before a scene that cannot
  // start.
  if (!report.error.empty()) return "tuffin: cannot start in that scene: " + report.error;
  return "tuffin: ran " + std::to_string(report.frames) + " frames in scene " + report.activeScene;
}

}  // namespace tuffin
