#include "cache_build.h"

#include <system_error>

#include "engine/assets/catalog.h"
#include "engine/platform/file.h"

namespace tuffin::content::detail {

bool IsPlainPath(std::string_view name) {
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = name.find('/', start);
    const std::string_view part =
        name.substr(start, slash == std::string_view::npos ? slash : slash - start);
    if (part.empty()) return false;
    for (const char c : part) {
      const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                         (c >= '0' && c <= '9') || c == '_' || c == '-';
      if (!plain) return false;
    }
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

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
