/*
 * Keeps the books of one cache run: the addresses its catalog lists and the files that belong to
 * it. Add turns down an address the content or the run already has and records an error instead.
 * Write notes the file as belonging even when its bytes are unchanged, and its result tells the
 * caller whether it was written.
 */
#include "cache_build.h"

#include <system_error>

#include "engine/assets/catalog.h"
#include "engine/platform/file.h"

namespace tuffin::content::detail {

bool CacheBuild::Add(const std::string& address, const std::string& file, std::string_view type,
                     std::string_view where) {
  if (contentCatalog != nullptr && contentCatalog->Find(address) != nullptr) {
    report.errors.push_back(std::string(where) + ": '" + address +
                            "' is an address of the content's own catalog.json already");
    return false;
  }
  if (!catalog.emplace(address, CatalogLine{file, std::string(type)}).second) {
    report.errors.push_back(std::string(where) + ": '" + address + "' is made twice");
    return false;
  }
  return true;
}

bool CacheBuild::Write(const std::string& file, std::span<const std::uint8_t> bytes) {
  files.insert(file);
  const std::filesystem::path path = cache / file;
  std::error_code error;
  // The cheap size test comes first; a file that does not exist sets `error` and goes on to be
  // written.
  if (std::filesystem::file_size(path, error) == bytes.size() && !error) {
    const engine::Bytes old = engine::File::ReadAllBytes(path);
    if (std::equal(old.begin(), old.end(), bytes.begin(), bytes.end())) return false;
  }
  std::filesystem::create_directories(path.parent_path());
  engine::File::WriteAllBytes(path, bytes);
  return true;
}

bool CacheBuild::Write(const std::string& file, std::string_view text) {
  return Write(file, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace tuffin::content::detail
