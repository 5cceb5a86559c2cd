/*
 * Loads objects by their path under the resources folder and keeps them in the shared asset state,
 * so later calls return the same object. The path is given without a suffix, and the suffixes
 * known to the loaders are tried until a file matches. The load is driven to its end inside the
 * call, and a failed one is logged and gives null.
 */
#include "engine/assets/resources.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "asset_state.h"
#include "engine/log/log.h"

namespace engine {

namespace {

// The resource file at `path` with the suffix a loader knows, the longest suffix first
// (".prefab.json" before ".json"); empty when there is none.
std::pair<std::string, const detail::LoaderEntry*> FindResourceFile(const detail::AssetState& state,
                                                                    std::string_view path) {
  // All loaders share one list because the longest suffix has to win across loaders, not just
  // within one. The pointers lead into state.loaders, which must not change while they are in use.
  std::vector<std::pair<std::string, const detail::LoaderEntry*>> suffixes;
  for (const auto& [type, entry] : state.loaders) {
    for (const std::string& suffix : entry.suffixes) suffixes.emplace_back(suffix, &entry);
  }
  std::sort(suffixes.begin(), suffixes.end(),
            [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
  for (const auto& [suffix, entry] : suffixes) {
    std::string fileName = "resources/" + std::string(path) + suffix;
    std::error_code error;
    if (std::filesystem::is_regular_file(state.root / fileName, error)) return {fileName, entry};
  }
  return {};
}

}  // namespace

bool Resources::Has(std::string_view path) {
  const detail::AssetState& state = detail::AssetsState();
  // A path already loaded is answered without touching the disk.
  return state.resources.contains(path) ||
         (IsContainedPath(path) && FindResourceFile(state, path).second != nullptr);
}

Object* Resources::LoadObject(std::string_view path) {
  detail::AssetState& state = detail::AssetsState();
  const std::string key(path);
  if (const auto found = state.resources.find(key); found != state.resources.end()) {
    return found->second->asset.get();
  }
  if (!IsContainedPath(path)) {
    Log::Error("Resources: '" + key + "' leaves the resources folder");
    return nullptr;
  }

  if (const auto [fileName, entry] = FindResourceFile(state, path); entry != nullptr) {
    const std::filesystem::path file = state.root / fileName;
    auto record = std::make_shared<detail::AssetRecord>();
    for (const auto& [type, candidate] : state.loaders) {
      // The type is the key of the map, so it is recovered by comparing addresses, which works
      // because entry points into this same map.
      if (&candidate == entry) record->entry.type = type;
    }
    record->entry.file = fileName;
    record->count = 1;  // held by the resources until shutdown
    record->load = ContentLoad::Start({}, record->entry.type, file, fileName, entry->loader, 0,
                                      entry->sidecarSuffix);
    // Stored before the load is driven and erased again on failure, so a later call for the same
    // path tries afresh.
    state.resources[key] = record;
    detail::DriveNow(record);
    if (!record->built) {
      Log::Error("Resources: '" + key + "' cannot be loaded: " + record->error);
      state.resources.erase(key);
      return nullptr;
    }
    return record->asset.get();
  }
  Log::Error("Resources: there is no resource '" + key + "'");
  return nullptr;
}

}  // namespace engine
