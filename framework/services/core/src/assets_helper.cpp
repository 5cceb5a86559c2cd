/*
 * Rewrites absolute paths under the data path as paths that start with "Assets", and returns other
 * paths as they came.
 */
#include "framework/services/core/assets_helper.h"

#include <algorithm>
#include <filesystem>

namespace Zarn::Core::AssetsHelper {

std::string AbsolutePathToAssetPath(std::string_view absolutePath, std::string_view dataPath) {
  if (absolutePath.starts_with(dataPath)) {
    return "Assets" + std::string(absolutePath.substr(dataPath.size()));
  }
  // Second try with the data path in backslashes: for "C:/Game/Assets", the input
  // "C:\Game\Assets\Art\a.png" becomes "Assets/Art/a.png".
  std::string windowsDataPath(dataPath);
  std::replace(windowsDataPath.begin(), windowsDataPath.end(), '/', '\\');
  if (absolutePath.starts_with(windowsDataPath)) {
    std::string result = "Assets" + std::string(absolutePath.substr(windowsDataPath.size()));
    std::replace(result.begin(), result.end(), '\\', '/');
    return result;
  }
  return std::string(absolutePath);
}

std::string CombinePaths(std::span<const std::string> paths, std::string_view dataPath) {
  std::filesystem::path joined;
  for (const std::string& part : paths) {
    // An absolute part discards what was joined before it, as std::filesystem defines.
    joined /= part;
  }
  return AbsolutePathToAssetPath(joined.string(), dataPath);
}

}  // namespace Zarn::Core::AssetsHelper
