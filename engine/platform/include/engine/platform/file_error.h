#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace engine {

// A file operation that failed; `code()` says why (std::errc::no_such_file_or_directory for a
// missing file).
class FileError : public std::runtime_error {
 public:
  FileError(const std::string& what, std::filesystem::path path, std::error_code code)
      : std::runtime_error(what + " '" + path.string() + "': " + code.message()),
        _path(std::move(path)),
        _code(code) {}

  const std::filesystem::path& path() const { return _path; }
  std::error_code code() const { return _code; }

 private:
  std::filesystem::path _path;
  std::error_code _code;
};

}  // namespace engine
