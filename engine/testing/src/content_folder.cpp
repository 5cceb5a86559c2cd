/*
 * Builds a temporary directory of content files for a test and opens it as the engine's content.
 * Entry writes its file at once and remembers a catalog line; Open turns the remembered lines into
 * catalog.json and passes the root to Assets, so entries have to be added before it. The
 * destructor removes the directory with everything in it.
 */
#include "engine/testing/content_folder.h"

#include <unistd.h>

#include <fstream>
#include <stdexcept>
#include <system_error>

#include "engine/assets/assets.h"

namespace engine::testing {
namespace {

// Names and paths in tests are plain; quotes and backslashes are escaped all the same.
std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace

ContentFolder::ContentFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tuffin-content-XXXXXX").string();
  // mkdtemp overwrites the X's in place, so afterwards `pattern` holds the path it created.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary content folder");
  _root = pattern;
}

ContentFolder::~ContentFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(_root, ignored);
}

ContentFolder& ContentFolder::Entry(std::string address, std::string file, std::string type,
                                    std::string_view text) {
  // Written before `file` is moved into the catalog line below.
  File(file, text);
  _catalog.push_back({std::move(address), std::move(file), std::move(type)});
  return *this;
}

ContentFolder& ContentFolder::File(const std::string& file, std::string_view text) {
  const std::filesystem::path path = _root / file;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  // A failed open ends here too, since the stream stays in its failed state.
  if (!out) throw std::runtime_error("cannot write " + path.string());
  return *this;
}

bool ContentFolder::Open() {
  std::string catalog = "{";
  for (std::size_t i = 0; i < _catalog.size(); ++i) {
    const Line& line = _catalog[i];
    // One entry gives `"a": {"file": "b.png", "type": "T"}`; the comma goes before every entry but
    // the first, so none trails.
    catalog += (i == 0 ? "\n  " : ",\n  ") + Quoted(line.address) +
               ": {\"file\": " + Quoted(line.file) + ", \"type\": " + Quoted(line.type) + "}";
  }
  catalog += "\n}\n";
  File("catalog.json", catalog);
  return Assets::OpenContent(_root);
}

}  // namespace engine::testing
