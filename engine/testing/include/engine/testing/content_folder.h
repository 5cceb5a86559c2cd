#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine::testing {

// A content folder of a test's own, written from inline text: each Entry is a file and its
// catalog line; Open writes catalog.json (and project.json when given) and opens the folder as
// the engine's content. The folder is removed when the fixture goes.
class ContentFolder {
 public:
  ContentFolder();
  ~ContentFolder();
  ContentFolder(const ContentFolder&) = delete;
  ContentFolder& operator=(const ContentFolder&) = delete;

  // A file with a catalog entry for `address`.
  ContentFolder& Entry(std::string address, std::string file, std::string type,
                       std::string_view text);
  // A file without a catalog entry (resources, scenes loaded by path, project.json).
  ContentFolder& File(const std::string& file, std::string_view text);
  // Writes catalog.json and opens the folder (Assets::OpenContent); its result.
  bool Open();

  const std::filesystem::path& root() const { return _root; }

 private:
  struct Line {
    std::string address;
    std::string file;
    std::string type;
  };
  std::filesystem::path _root;
  std::vector<Line> _catalog;
};

}  // namespace engine::testing
