#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/file_error.h"
#include "engine/runtime/task.h"

namespace engine {

using Bytes = std::vector<std::uint8_t>;

// How a whole-file read treats what it finds. Reads only ever take regular files: a folder, a
// pipe or a device fails with FileError (a pipe would otherwise block the read for good).
struct FileReadOptions {
  // A larger file fails with FileError(std::errc::file_too_large) and is not read.
  std::size_t maxBytes = std::numeric_limits<std::size_t>::max();
  // When false, a symbolic link in place of the file fails with
  // FileError(std::errc::too_many_symbolic_link_levels) instead of being followed.
  bool followLinks = true;
};

// What lies at a path, the link itself when it is one.
enum class FileKind { None, Regular, Directory, Link, Other };

// Whole-file reads and writes. Reads honour a byte-order mark; writes never write one. Every write
// replaces the file atomically (see atomic_replace.h), so a crash leaves the old content or the
// new, never half of one, and what it writes is readable by its owner only. Failures throw
// FileError.
//
// The async forms run on engine::Workers and complete on the main thread; they take and give
// paths and bytes only.
class File {
 public:
  // Whether a regular file is there (a link is followed).
  static bool Exists(const std::filesystem::path& path);
  // What is there, without following a link.
  static FileKind KindOf(const std::filesystem::path& path);
  static Bytes ReadAllBytes(const std::filesystem::path& path, const FileReadOptions& options = {});
  // UTF-8 text. A UTF-8 byte-order mark is skipped; UTF-16 and UTF-32 text with a byte-order
  // mark is converted to UTF-8; text without one is taken as UTF-8.
  static std::string ReadAllText(const std::filesystem::path& path,
                                 const FileReadOptions& options = {});
  // The text ReadAllText gives for a file holding `bytes`.
  static std::string DecodeText(std::span<const std::uint8_t> bytes);
  static void WriteAllBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
  // The UTF-8 bytes of `text`, without a byte-order mark.
  static void WriteAllText(const std::filesystem::path& path, std::string_view text);
  // Gives the entry at `from` the name `to` in one step, without reading it; `to` must not exist
  // (FileError with std::errc::file_exists otherwise). A link is moved as the link.
  static void Move(const std::filesystem::path& from, const std::filesystem::path& to);
  // Deletes the file (a link, not what it points to); nothing when it does not exist.
  static void Delete(const std::filesystem::path& path);
  // Creates the folder and any missing parents.
  static void CreateDirectory(const std::filesystem::path& path);

  static Task<Bytes> ReadAllBytesAsync(std::filesystem::path path);
  static Task<std::string> ReadAllTextAsync(std::filesystem::path path);
  static Task<void> WriteAllBytesAsync(std::filesystem::path path, Bytes bytes);
  static Task<void> WriteAllTextAsync(std::filesystem::path path, std::string text);
};

}  // namespace engine
