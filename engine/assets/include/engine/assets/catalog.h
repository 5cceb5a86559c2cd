#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include "engine/assets/content_document.h"

namespace engine {

struct CatalogEntry {
  std::string file;  // relative to the content folder
  std::string type;  // the loader's type: "Config", "Template", "Scene", "Text", "AudioClip", ...
};

// catalog.json: the content's addresses, each with its file and type:
//   {"configs/letter_find": {"file": "configs/letter_find.asset.json", "type": "Config"}, ...}
// Files must stay inside the content folder: absolute paths and ".." are refused.
class Catalog {
 public:
  // ContentError naming the file and the entry for anything else.
  static Catalog Read(const ContentDocument& document);

  const CatalogEntry* Find(std::string_view address) const;
  const std::map<std::string, CatalogEntry, std::less<>>& entries() const { return _entries; }
  std::size_t size() const { return _entries.size(); }

 private:
  std::map<std::string, CatalogEntry, std::less<>> _entries;
};

// Whether `file` is a relative path that stays inside its folder.
bool IsContainedPath(std::string_view file);

}  // namespace engine
