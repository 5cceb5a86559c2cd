#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace engine {

using RenameFunction = int (*)(const char* from, const char* to);

// Replaces `target` with `bytes`: writes a temporary file in the same folder, flushes it to disk,
// renames it over the target and flushes the folder. On any failure the temporary file is
// removed, the previous target is left as it was, and FileError is thrown. The new file is
// readable and writable by its owner only (0600), whatever was there before; a link in place of
// the target is replaced, never written through.
// `rename` is the step that publishes the file; tests pass one that fails.
void ReplaceFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                           RenameFunction rename = nullptr);

// Whether `name` is the name ReplaceFileAtomically gives its temporary files:
// ".<target name>.tmp-" and six letters or digits.
bool IsReplacementTemporaryName(std::string_view name);

// Removes the temporary files that replacements cut short by a crash left in `folder` and, when
// `recursive`, in the folders below it (links are not followed). Only regular files of this
// user with a replacement's temporary name are removed. Call it before anything writes there:
// a replacement running meanwhile would lose its temporary file and fail. Returns the number
// removed; a folder that cannot be read is skipped.
std::size_t RemoveStaleReplacementFiles(const std::filesystem::path& folder, bool recursive);

}  // namespace engine
