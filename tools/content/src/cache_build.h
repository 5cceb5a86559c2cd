#pragma once

// What one run of the content cache keeps track of, shared by its voice and picture steps.

#include <filesystem>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "plain_names.h"
#include "tools/content/content_cache.h"

namespace engine {
class Catalog;
class LanguageTable;
}  // namespace engine

namespace tuffin::content::detail {

struct CatalogLine {
  std::string file;
  std::string type;
};

struct CacheBuild {
  std::filesystem::path content;
  std::filesystem::path cache;
  const engine::Catalog* contentCatalog = nullptr;  // the content's own addresses
  const engine::LanguageTable* table = nullptr;     // null without a language table
  CacheReport& report;

  std::map<std::string, CatalogLine, std::less<>> catalog;   // what the cache holds now
  std::set<std::string, std::less<>> files;                  // relative to the cache
  std::map<std::string, std::string, std::less<>> madeWith;  // a line's address: what made it
  std::map<std::string, std::string, std::less<>> madeBefore;

  // Lists an address of the cache; false, with an error naming `where`, when the content or
  // the cache has it already.
  bool Add(const std::string& address, const std::string& file, std::string_view type,
           std::string_view where);
  // Writes a file of the cache unless it holds these bytes already; true when written.
  bool Write(const std::string& file, std::span<const std::uint8_t> bytes);
  bool Write(const std::string& file, std::string_view text);
};

void MakeVoiceLines(CacheBuild& build, const SpeechSynthesizer& synthesizer);
void MakePictures(CacheBuild& build);

}  // namespace tuffin::content::detail
