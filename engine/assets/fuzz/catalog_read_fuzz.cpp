// Feeds arbitrary text to Catalog::Read as catalog.json. Whatever the text, it is refused with a
// ContentError naming the file, or it gives a catalog that holds every address of the document
// once, each found by its address, with a type and a file that stays inside the content folder,
// and none holding the '#' that names a part.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/assets/catalog.h"
#include "engine/assets/content_document.h"
#include "engine/assets/content_error.h"
#include "engine/serialize/ordered_json.h"
#include "engine/testing/fuzz/checks.h"

namespace {

using engine::fuzz::Require;

// The file, joined to a content folder and resolved lexically, is still below that folder.
bool StaysInside(const std::string& file) {
  const std::filesystem::path folder = "/content";
  const std::string resolved = (folder / file).lexically_normal().string();
  return resolved.starts_with("/content/") || resolved == "/content";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::optional<engine::ContentDocument> document;
  try {
    document = engine::ContentDocument::Parse(text, "catalog.json");
  } catch (const engine::ContentError& error) {
    Require(std::string_view(error.what()).starts_with("catalog.json: "));
    return 0;
  }
  engine::Catalog catalog;
  try {
    catalog = engine::Catalog::Read(*document);
  } catch (const engine::ContentError& error) {
    Require(std::string_view(error.what()).starts_with("catalog.json: "));
    return 0;
  }
  for (const auto& [address, entry] : catalog.entries()) {
    Require(!address.empty() && address.find('#') == std::string::npos);
    Require(!engine::SplitAddress(address).hasPart);
    Require(!entry.type.empty() && !entry.file.empty());
    Require(StaysInside(entry.file));
    Require(catalog.Find(address) == &entry);
  }
  const nlohmann::ordered_json top = engine::ParseOrderedJson(text);
  Require(top.is_object() && top.size() == catalog.size());
  for (const auto& [address, entry] : top.items()) {
    const engine::CatalogEntry* found = catalog.Find(address);
    Require(found != nullptr && found->file == entry.at("file").get<std::string>() &&
            found->type == entry.at("type").get<std::string>());
  }
  return 0;
}
