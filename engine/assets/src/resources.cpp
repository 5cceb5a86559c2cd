#include "engine/assets/resources.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "asset_state.h"
#include "engine/log/log.h"

namespace engine {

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

  // The file with a suffix a loader knows, the longest suffix first (".prefab.json" before
  // ".json").
  std::vector<std::pair<std::string, const detail::LoaderEntry*>> suffixes;
  for (const auto& [type, entry] : state.loaders) {
    for (const std::string& suffix : entry.suffixes) suffixes.emplace_back(suffix, &entry);
  }
  std::sort(suffixes.begin(), suffixes.end(),
            [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
  for (const auto& [suffix, entry] : suffixes) {
    const std::string fileName = "resources/" + key + suffix;
    const std::filesystem::path file = state.root / fileName;
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) continue;

    auto record = std::make_shared<detail::AssetRecord>();
    for (const auto& [type, candidate] : state.loaders) {
      if (&candidate == entry) record->entry.type = type;
    }
    record->entry.file = fileName;
    record->count = 1;  // held by the resources until shutdown
    record->load = ContentLoad::Start({}, record->entry.type, file, fileName, entry->loader, 0);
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
