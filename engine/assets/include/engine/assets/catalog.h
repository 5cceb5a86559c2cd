#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "engine/assets/content_document.h"

namespace engine {

struct CatalogEntry {
  std::string file;  // relative to the folder it lies in
  std::string type;  // the loader's type: "Config", "Template", "Scene", "Text", "AudioClip", ...
  // The folder of a mounted catalog's entry (Assets::MountContent); empty for the content
  // folder's own.
  std::filesystem::path folder;
};

// catalog.json: the content's addresses, each with its file and type:
//   {"configs/letter_find": {"file": "configs/letter_find.asset.json", "type": "Config"}, ...}
// Files must stay inside the content folder: absolute paths and ".." are refused. An address may
// not hold '#', which separates an asset's address from the name of one of its parts.
class Catalog {
 public:
  // ContentError naming the file and the entry for anything else.
  static Catalog Read(const ContentDocument& document);

  const CatalogEntry* Find(std::string_view address) const;
  // Adds an entry; false, and nothing changes, when the address is taken.
  bool Insert(std::string address, CatalogEntry entry);
  const std::map<std::string, CatalogEntry, std::less<>>& entries() const { return _entries; }
  std::size_t size() const { return _entries.size(); }

 private:
  std::map<std::string, CatalogEntry, std::less<>> _entries;
};

// An address split at its first '#': "textures/letters#a" names the part "a" (a sprite) of the
// asset at "textures/letters"; an address without '#' has no part.
struct AssetAddress {
  std::string_view asset;
  std::string_view part;  // empty for the asset itself
  bool hasPart = false;
};
AssetAddress SplitAddress(std::string_view address);

// Whether `file` is a relative path that stays inside its folder.
bool IsContainedPath(std::string_view file);

}  // namespace engine
