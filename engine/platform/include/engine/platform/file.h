#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/file_error.h"
#include "engine/runtime/task.h"

namespace engine {

using Bytes = std::vector<std::uint8_t>;

// Whole-file reads and writes. Reads honour a byte-order mark; writes never write one. Every write
// replaces the file atomically (see atomic_replace.h), so a crash leaves the old content or the
// new, never half of one. Failures throw FileError.
//
// The async forms run on engine::Workers and complete on the main thread; they take and give
// paths and bytes only.
class File {
 public:
  static bool Exists(const std::filesystem::path& path);
  static Bytes ReadAllBytes(const std::filesystem::path& path);
  // UTF-8 text. A UTF-8 byte-order mark is skipped; UTF-16 and UTF-32 text with a byte-order
  // mark is converted to UTF-8; text without one is taken as UTF-8.
  static std::string ReadAllText(const std::filesystem::path& path);
  static void WriteAllBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
  // The UTF-8 bytes of `text`, without a byte-order mark.
  static void WriteAllText(const std::filesystem::path& path, std::string_view text);
  // Deletes the file; nothing when it does not exist.
  static void Delete(const std::filesystem::path& path);
  // Creates the folder and any missing parents.
  static void CreateDirectory(const std::filesystem::path& path);

  static Task<Bytes> ReadAllBytesAsync(std::filesystem::path path);
  static Task<std::string> ReadAllTextAsync(std::filesystem::path path);
  static Task<void> WriteAllBytesAsync(std::filesystem::path path, Bytes bytes);
  static Task<void> WriteAllTextAsync(std::filesystem::path path, std::string text);
};

}  // namespace engine
