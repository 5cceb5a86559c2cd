#include "tools/content/content_cache.h"

#include <exception>
#include <memory>
#include <set>
#include <system_error>

#include <nlohmann/json.hpp>

#include "cache_build.h"
#include "engine/assets/catalog.h"
#include "engine/assets/content_document.h"
#include "engine/assets/content_error.h"
#include "engine/localization/language_table.h"
#include "engine/localization/localization.h"
#include "engine/platform/file.h"
#include "engine/serialize/ordered_json.h"

namespace tuffin::content {
namespace {

using Json = nlohmann::ordered_json;

// What the last run made: the lines with what made them, and every file it wrote. A manifest
// that cannot be read is no manifest: everything is made again.
void ReadManifest(detail::CacheBuild& build, std::set<std::string, std::less<>>& files) {
  try {
    const Json manifest =
        engine::ParseOrderedJson(engine::File::ReadAllText(build.cache / kCacheManifest));
    for (const auto& [address, madeWith] : manifest.at("lines").items()) {
      build.madeBefore.emplace(address, madeWith.get<std::string>());
    }
    for (const Json& file : manifest.at("files")) files.insert(file.get<std::string>());
  } catch (const std::exception&) {
    build.madeBefore.clear();
    files.clear();
  }
}

void WriteManifest(const detail::CacheBuild& build) {
  Json manifest;
  manifest["lines"] = Json::object();
  for (const auto& [address, madeWith] : build.madeWith) manifest["lines"][address] = madeWith;
  manifest["files"] = Json::array();
  for (const std::string& file : build.files) manifest["files"].push_back(file);
  engine::File::WriteAllText(build.cache / kCacheManifest, manifest.dump(1) + "\n");
}

// Takes away the files of the last run that this one did not make, and the folders they leave
// empty.
int RemoveStale(const detail::CacheBuild& build, const std::set<std::string, std::less<>>& before) {
  int removed = 0;
  for (const std::string& file : before) {
    if (build.files.contains(file) || !detail::IsPlainPath(file.substr(0, file.find('.')))) {
      continue;  // still made, or not a name this cache writes
    }
    std::error_code error;
    if (!std::filesystem::remove(build.cache / file, error)) continue;
    ++removed;
    for (std::filesystem::path folder = (build.cache / file).parent_path();
         folder != build.cache && std::filesystem::is_empty(folder, error) && !error;
         folder = folder.parent_path()) {
      std::filesystem::remove(folder, error);
    }
  }
  return removed;
}

std::unique_ptr<engine::Catalog> ReadContentCatalog(const std::filesystem::path& content,
                                                    CacheReport& report) {
  try {
    return std::make_unique<engine::Catalog>(engine::Catalog::Read(engine::ContentDocument::Parse(
        engine::File::ReadAllText(content / "catalog.json"), "catalog.json")));
  } catch (const std::exception& failure) {
    report.errors.push_back(std::string("catalog.json: ") + failure.what());
    return nullptr;
  }
}

}  // namespace

CacheReport BuildContentCache(const std::filesystem::path& content,
                              const std::filesystem::path& cache,
                              const SpeechSynthesizer& synthesizer) {
  CacheReport report;
  const std::unique_ptr<engine::Catalog> contentCatalog = ReadContentCatalog(content, report);
  std::unique_ptr<engine::LanguageTable> table;
  if (std::filesystem::is_directory(content / engine::Localization::kContentTableFolder)) {
    table = engine::LanguageTable::Load(content / "localization");
    if (!table) report.errors.push_back("localization: the language table cannot be read");
  }
  std::filesystem::create_directories(cache);
  detail::CacheBuild build{content, cache, contentCatalog.get(), table.get(), report, {}, {},
                           {},      {}};
  std::set<std::string, std::less<>> before;
  ReadManifest(build, before);

  detail::MakeVoiceLines(build, synthesizer);
  detail::MakePictures(build);
  report.filesRemoved = RemoveStale(build, before);
  WriteManifest(build);

  // Written every time, so a build sees the cache as new; taken away when something could not
  // be made, so the next build makes it again and nothing runs with half a cache.
  const std::filesystem::path catalog = cache / "catalog.json";
  if (!report.ok()) {
    std::error_code ignored;
    std::filesystem::remove(catalog, ignored);
    return report;
  }
  std::string entries = "{";
  for (const auto& [address, line] : build.catalog) {
    const Json entry = {{"file", line.file}, {"type", line.type}};
    entries += (entries.size() == 1 ? "\n  " : ",\n  ") + Json(address).dump() + ": " +
               entry.dump(-1, ' ', false);
  }
  engine::File::WriteAllText(catalog, entries + "\n}\n");
  return report;
}

}  // namespace tuffin::content
