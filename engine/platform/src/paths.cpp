#include "engine/platform/paths.h"

#include <cstdlib>
#include <string>

namespace engine {

namespace {

constexpr std::string_view kFlag = "--data-root";
constexpr const char* kFolderName = "tuffin-wickley";

std::optional<std::filesystem::path>& Root() {
  static std::optional<std::filesystem::path> root;
  return root;
}

std::filesystem::path DefaultRoot() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/') {
    return std::filesystem::path(xdg) / kFolderName;
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return std::filesystem::path(home) / ".local" / "share" / kFolderName;
  }
  return std::filesystem::temp_directory_path() / kFolderName;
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
  const std::filesystem::path absolute = std::filesystem::absolute(root);
  for (const char* folder : {"persistent", "files", "data", "cache"}) {
    std::filesystem::create_directories(absolute / folder);
  }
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

void Paths::Reset() { Root().reset(); }

}  // namespace engine
