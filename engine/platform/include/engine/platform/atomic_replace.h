#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace engine {

using RenameFunction = int (*)(const char* from, const char* to);

// Replaces `target` with `bytes`: writes a temporary file in the same folder, flushes it to disk,
// renames it over the target and flushes the folder. On any failure the temporary file is
// removed, the previous target is left as it was, and FileError is thrown. An existing target's
// permissions carry over; a new file is readable by its owner only.
// `rename` is the step that publishes the file; tests pass one that fails.
void ReplaceFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                           RenameFunction rename = nullptr);

}  // namespace engine
