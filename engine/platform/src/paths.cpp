#include "engine/platform/paths.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>
#include <system_error>

#include "engine/log/log.h"
#include "engine/platform/atomic_replace.h"
#include "engine/platform/file_error.h"
#include "platform_state.h"

namespace engine {

namespace {

constexpr std::string_view kFlag = "--data-root";
constexpr const char* kFolderName = "tuffin-wickley";

std::optional<std::filesystem::path>& Root() { return detail::PlatformStateOf().dataRoot; }

constexpr const char* kFolders[] = {"persistent", "files", "data", "cache"};
// Written below the root too, but made only when first needed: the device identifier's copy.
constexpr const char* kOtherWrittenFolders[] = {"backup"};
constexpr const char* kUnusableRoot = "Cannot use the data root";

// Creates `folder` when it is missing; anything but a folder this process can write to is the
// data root's failure.
void RequireWritableFolder(const std::filesystem::path& folder, const std::filesystem::path& root) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (!error) {
    const bool isFolder = std::filesystem::is_directory(folder, error);
    if (!error && !isFolder) error = std::make_error_code(std::errc::not_a_directory);
  }
  if (!error && ::access(folder.c_str(), W_OK | X_OK) != 0) {
    error = std::error_code(errno, std::generic_category());
  }
  if (error) {
    throw FileError(kUnusableRoot, root, error);
  }
}

// The temporary files that interrupted writes left in the root, its device folders and the other
// folders written there. Only while the root is locked: a live program's files look the same.
void RemoveStaleReplacementFilesIn(const std::filesystem::path& root) {
  std::size_t removed = RemoveStaleReplacementFiles(root, false);
  for (const char* folder : kFolders) {
    removed += RemoveStaleReplacementFiles(root / folder, true);
  }
  for (const char* folder : kOtherWrittenFolders) {
    removed += RemoveStaleReplacementFiles(root / folder, false);
  }
  if (removed > 0) {
    Log::Info("Paths: removed " + std::to_string(removed) +
              " temporary files that interrupted writes left in the data root");
  }
}

// Why there is no default data root.
class NoHomeCategory final : public std::error_category {
 public:
  const char* name() const noexcept override { return "data root"; }
  std::string message(int) const override {
    return "neither XDG_DATA_HOME nor HOME is set; set one or give --data-root DIR";
  }
};

std::filesystem::path DefaultRoot() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/') {
    return std::filesystem::path(xdg) / kFolderName;
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return std::filesystem::path(home) / ".local" / "share" / kFolderName;
  }
  // A shared temporary folder is no place for a child's saves: anyone could read them, or plant
  // the folder first.
  static const NoHomeCategory noHome;
  throw FileError(kUnusableRoot, std::filesystem::path("~/.local/share") / kFolderName,
                  std::error_code(1, noHome));
}

}  // namespace

std::optional<std::filesystem::path> Paths::DataRootFromArguments(
    std::span<const std::string_view> arguments) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (argument == kFlag && i + 1 < arguments.size()) {
      return std::filesystem::path(arguments[i + 1]);
    }
    if (argument.size() > kFlag.size() + 1 && argument.starts_with(kFlag) &&
        argument[kFlag.size()] == '=') {
      return std::filesystem::path(argument.substr(kFlag.size() + 1));
    }
  }
  return std::nullopt;
}

void Paths::SetDataRoot(const std::filesystem::path& root) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(root, error);
  if (error) {
    throw FileError(kUnusableRoot, root, error);
  }
  RequireWritableFolder(absolute, absolute);
  for (const char* folder : kFolders) {
    RequireWritableFolder(absolute / folder, absolute);
  }

  std::unique_ptr<detail::DataRootLock>& held = detail::PlatformStateOf().dataRootLock;
  if (held && std::filesystem::equivalent(held->root(), absolute, error)) {
    // This engine works there already, and its own writes may be under way.
    Root() = absolute;
    return;
  }
  auto lock = std::make_unique<detail::DataRootLock>(absolute);
  if (lock->held()) {
    RemoveStaleReplacementFilesIn(absolute);
  } else {
    Log::Warning("Paths: without the lock, the temporary files of writes are left in " +
                 absolute.string() + ", as another program may be writing them");
  }
  held = std::move(lock);  // lets the previous root go
  Root() = absolute;
}

const std::filesystem::path& Paths::dataRoot() {
  if (!Root()) {
    SetDataRoot(DefaultRoot());
  }
  return *Root();
}

std::filesystem::path Paths::persistentData() { return dataRoot() / "persistent"; }
std::filesystem::path Paths::androidFiles() { return dataRoot() / "files"; }
std::filesystem::path Paths::androidData() { return dataRoot() / "data"; }
std::filesystem::path Paths::cache() { return dataRoot() / "cache"; }

}  // namespace engine
