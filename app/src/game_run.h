#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace tuffin {

// Runs up to `frames` frames (a negative count: until the run is ended); false when the run was
// ended early (the window was closed).
using FrameRunner = std::function<bool(int frames)>;

// Where the game's content is: the folder and, for the game's own, the cache the build made from
// it (spoken lines, pictures). A cache that is not there is logged and the run goes on without it.
struct GameContent {
  std::filesystem::path folder;
  std::optional<std::filesystem::path> cache;
};

// How a run went: the scene it ended in, or why it could not start.
struct RunReport {
  int frames = 0;
  std::string activeScene;
  std::string error;  // empty when the game started
};

// Opens the content and starts the game at its first build scene, or, with `startScene`, through
// the scene manager's development start in that scene (a build scene's name or a scene file's
// path in the content folder); then runs `frames` frames.
RunReport RunGame(const GameContent& content, const std::optional<std::string>& startScene,
                  int frames, const FrameRunner& run);

// The closing line, e.g. "tuffin: ran 600 frames in scene First".
std::string FormatSummary(const RunReport& report);

}  // namespace tuffin
