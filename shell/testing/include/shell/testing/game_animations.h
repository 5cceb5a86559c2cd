#pragma once

// Test helpers for what the game's animated content does: its animator controllers copied into
// a test's content folder, and the sounds its project context's sound player is playing.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/testing/content_folder.h"

namespace TuffinWickley::Shell::testing {

// Copies the game's animator controller at `address` ("<address>.controller.json" under
// `gameContent`) and every clip in the "clips" folder beside it into `content`, at the same
// paths, with the controller's catalog entry.
void CopyGameController(engine::testing::ContentFolder& content,
                        const std::filesystem::path& gameContent, const std::string& address);

// The clips the "SoundPlayer" of the project context is playing now, in its sources' order.
std::vector<std::string> PlayingSounds();

}  // namespace TuffinWickley::Shell::testing
