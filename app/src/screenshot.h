#pragma once

#include <optional>
#include <string>

namespace tuffin {

// `--screenshot FILE`: while it lives the screen is captured (cameras without a target render
// each frame); Write saves the last frame as a PNG.
class Screenshot {
 public:
  explicit Screenshot(std::optional<std::string> path);
  ~Screenshot();
  Screenshot(const Screenshot&) = delete;
  Screenshot& operator=(const Screenshot&) = delete;

  // True when no screenshot was asked for or the file was written; otherwise the reason goes to
  // stderr.
  bool Write() const;

 private:
  std::optional<std::string> _path;
};

}  // namespace tuffin
