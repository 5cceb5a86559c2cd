/*
 * Opens a content folder, starts its first build scene or a named one, and spends the requested
 * frames on it. Starting is asynchronous: the scene manager returns a handle, and frames have to
 * run before it is done. Those frames come out of the same budget as the play that follows.
 * Failures to open or start are returned as text in the report, which FormatSummary puts in place
 * of the usual line.
 */
#include "game_run.h"

#include <system_error>

#include "engine/assets/assets.h"
#include "engine/assets/operation_handle.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/log/log.h"
#include "engine/scene/scene_manager.h"

namespace tuffin {

RunReport RunGame(const GameContent& content, const std::optional<std::string>& startScene,
                  int frames, const FrameRunner& run) {
  RunReport report;
  std::error_code ignored;
  // The error code overload reports a path that cannot be examined as "not a directory" instead of
  // throwing.
  if (!std::filesystem::is_directory(content.folder, ignored) ||
      !engine::Assets::OpenContent(content.folder)) {
    report.error = "cannot open the content folder " + content.folder.string();
    return report;
  }
  // A named start scene does not need the build list, so an empty list matters only without one.
  if (!startScene && engine::SceneManager::sceneCountInBuildSettings() == 0) {
    report.error = "the content folder " + content.folder.string() + " has no build scene";
    return report;
  }
  if (content.cache) {
    if (std::filesystem::is_directory(*content.cache, ignored)) {
      engine::Assets::MountContent(*content.cache);
    } else {
      engine::Log::Warning("No content cache at " + content.cache->string() +
                           ": the game plays without its spoken lines and pictures");
    }
  }
  const int first = engine::Time::frameCount();
  const engine::OperationHandle starting = startScene
                                               ? engine::SceneManager::StartInScene(*startScene)
                                               : engine::SceneManager::StartFirstScene();
  // The scene activates in a later frame; a run too short to see it reports what it has.
  while (!starting.isDone() && (frames < 0 || engine::Time::frameCount() - first < frames)) {
    // One frame at a time, so the loop stops as soon as the start is done or has failed.
    if (!run(1)) break;
  }
  if (!starting.error().empty()) {
    report.error = "cannot start in that scene: " + starting.error();
  } else {
    const int ran = engine::Time::frameCount() - first;
    // With 600 frames asked for and 2 spent on starting, 598 remain.
    if (frames < 0 || ran < frames) run(frames < 0 ? -1 : frames - ran);
    report.activeScene = engine::SceneManager::GetActiveScene().name();
  }
  report.frames = engine::Time::frameCount() - first;
  return report;
}

std::string FormatSummary(const RunReport& report) {
  if (!report.error.empty()) return "tuffin: " + report.error;
  return "tuffin: ran " + std::to_string(report.frames) + " frames in scene " + report.activeScene;
}

}  // namespace tuffin
