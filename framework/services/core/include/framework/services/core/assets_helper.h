#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

// Asset operations meant for editor tooling. The game has no editor, so they load and change
// nothing here; only the path helpers and GetAssetFileName do real work.
namespace Zarn::Core::AssetsHelper {

template <class TAsset>
std::vector<engine::Ref<TAsset>> LoadAssetsAtPath(std::string_view /*path*/,
                                                  std::string_view /*name*/) {
  return {};
}

template <class T>
std::vector<engine::Ref<T>> LoadAssets(std::string_view name) {
  return LoadAssetsAtPath<T>({}, name);
}

template <class T>
engine::Ref<T> LoadAsset(std::string_view name) {
  const std::vector<engine::Ref<T>> assets = LoadAssetsAtPath<T>({}, name);
  return assets.empty() ? engine::Ref<T>() : assets.front();
}

template <class TAsset>
engine::Ref<TAsset> LoadAssetAtPath(std::string_view /*absolutePath*/) {
  return {};
}

template <class TAsset>
engine::Ref<TAsset> LoadAssetByGuid(std::string_view /*guid*/) {
  return {};
}

template <class T>
engine::Ref<T> LoadTemplateOrCreate(std::string_view /*fullPath*/,
                                    const std::function<engine::SceneObject&()>& /*createFunc*/) {
  return {};
}

template <class T>
engine::Ref<T> LoadTemplateOrCreate(std::string_view /*fullPath*/,
                                    std::string_view /*variantTemplatePath*/) {
  return {};
}

template <class T>
engine::Ref<T> LoadConfigAssetOrCreate(std::string_view /*fullPath*/) {
  return {};
}

template <class T>
void RemoveAsset(const engine::Ref<T>& /*asset*/) {}

template <class T>
void UpdateTemplate(const engine::Ref<T>& /*template*/,
                    const std::function<void(T&)>& /*updateAction*/) {}

inline void RecordObject(const engine::Object* /*obj*/, std::string_view /*operationName*/) {}
inline void SetDirty(const engine::Object* /*obj*/) {}
inline void SaveAssetsAndRefresh() {}

inline std::string GetAssetFolderPath(const engine::Object* /*asset*/) { return {}; }
inline std::string SelectionPath() { return {}; }
inline std::string OpenFolderPanel(std::string_view /*title*/, std::string_view /*folderPath*/,
                                   std::string_view /*defaultName*/) {
  return {};
}
inline bool SelectionIsFolder() { return false; }

inline std::string GetAssetFileName(const engine::Object& asset) { return asset.name(); }

// An absolute path under the application's data folder `dataPath` becomes "Assets" followed by
// the rest; a path written with backslashes where `dataPath` has slashes is matched too and comes
// back with forward slashes only. Any other path is returned unchanged.
std::string AbsolutePathToAssetPath(std::string_view absolutePath, std::string_view dataPath);

// The paths joined as the platform joins them (a rooted part starts over), then as above.
std::string CombinePaths(std::span<const std::string> paths, std::string_view dataPath);

}  // namespace Zarn::Core::AssetsHelper
