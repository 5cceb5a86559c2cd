/*
 * Turns a JSON object of addresses into a lookup table from address to file and type. Reading
 * stops with a ContentError at the first bad entry, so a caller gets a whole catalog or none. Each
 * file path must pass a check on its text alone before its entry is stored; the disk is not
 * consulted.
 */
#include "engine/assets/catalog.h"

#include <string>
#include <utility>

#include "content_json.h"
#include "engine/assets/content_error.h"

namespace engine {

bool IsContainedPath(std::string_view file) {
  if (file.empty() || file.front() == '/' || file.front() == '\\') return false;
  if (file.find(':') != std::string_view::npos || file.find('\0') != std::string_view::npos) {
    return false;  // drive letters, URLs
  }
  std::size_t start = 0;
  // Only a whole part equal to ".." is refused: "a..b/c" passes, while "a/../b" fails even though
  // it would end up inside. After a trailing slash `start` equals the size, which gives one last
  // empty part.
  while (start <= file.size()) {
    const std::size_t end = file.find_first_of("/\\", start);
    const std::string_view part =
        file.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (part == "..") return false;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return true;
}

// The split is at the first '#': "a#b#c" gives "a" and "b#c". The flag tells "a#" from "a". The
// views point into the caller's text.
AssetAddress SplitAddress(std::string_view address) {
  const std::size_t hash = address.find('#');
  if (hash == std::string_view::npos) return {address, {}, false};
  return {address.substr(0, hash), address.substr(hash + 1), true};
}

Catalog Catalog::Read(const ContentDocument& document) {
  const detail::Json& top = document.json().value;
  auto fail = [&](const std::string& where, const std::string& what) {
    throw ContentError(document.fileName() + ": " + (where.empty() ? what : where + ": " + what));
  };
  if (!top.is_object()) fail("", "expected an object of addresses");
  Catalog catalog;
  for (const auto& [address, entry] : top.items()) {
    if (address.empty()) fail("", "an empty address");
    if (address.find('#') != std::string::npos) {
      fail(address, "'#' separates an address from a part's name and cannot be in one");
    }
    if (!entry.is_object()) fail(address, "expected {\"file\": ..., \"type\": ...}");
    CatalogEntry made;
    for (const auto& [key, value] : entry.items()) {
      if (key != "file" && key != "type") fail(address, "unknown key '" + key + "'");
      if (!value.is_string() || value.get<std::string>().empty()) {
        fail(address + "." + key, "expected a non-empty string");
      }
      (key == "file" ? made.file : made.type) = value.get<std::string>();
    }
    // Empty values were refused above, so an empty member here means its key was missing.
    if (made.file.empty() || made.type.empty())
      fail(address, "an entry needs \"file\" and \"type\"");
    if (!IsContainedPath(made.file)) {
      fail(address + ".file", "'" + made.file + "' leaves the content folder");
    }
    catalog._entries.emplace(address, std::move(made));
  }
  return catalog;
}

bool Catalog::Insert(std::string address, CatalogEntry entry) {
  return _entries.emplace(std::move(address), std::move(entry)).second;
}

const CatalogEntry* Catalog::Find(std::string_view address) const {
  const auto found = _entries.find(address);
  return found != _entries.end() ? &found->second : nullptr;
}

}  // namespace engine
