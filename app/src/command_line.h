#pragma once

#include <optional>
#include <span>
#include <string>

namespace tuffin {

struct CommandLine {
  static constexpr int kHeadlessFrames = 600;

  // How many frames to run: by default kHeadlessFrames headless, and until the window is closed
  // with --window.
  std::optional<int> frames;
  std::optional<std::string> dataRoot;
  std::optional<std::string> screenshot;  // where the last frame goes, as PNG
  // The content folder to play; the game's own when not given.
  std::optional<std::string> content;
  // A development start: the content played from this scene (a build scene's name or a
  // scene file's path in the content folder) as if play had started there in the editor.
  std::optional<std::string> startScene;
  bool sound = false;   // play sound on the sound device (headless runs are silent)
  bool window = false;  // show the game in a window, with sound, in real time
  bool help = false;
};

// Reads the game's arguments; nullopt (with the reason in `error`) when they do not make sense.
std::optional<CommandLine> ParseCommandLine(std::span<const char* const> args, std::string& error);

std::string Usage();

}  // namespace tuffin
