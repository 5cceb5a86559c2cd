#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "engine/platform/file.h"
#include "engine/platform/web_request.h"
#include "engine/runtime/task.h"

namespace Zarn::Core {

// Reads a file from the file system, or through a GET request when the address holds "://".
// Keep the loader alive until its task is done.
template <class T>
class StreamingAssetsLoader {
 public:
  // Assets are larger than the service replies, but not without end.
  static constexpr std::size_t kDefaultMaxBytes = 64 * 1024 * 1024;

  virtual ~StreamingAssetsLoader() = default;

  // A plain path is read at once (a missing file, or one larger than maxBytes, fails the task
  // with the file error); a web address gives the body, also of an HTTP error status, and nullopt
  // on a network error, a body larger than maxBytes included.
  engine::Task<std::optional<T>> Load(std::string url);

  std::size_t maxBytes() const { return _maxBytes; }
  void SetMaxBytes(std::size_t bytes) { _maxBytes = bytes; }

 protected:
  virtual T GetResultFromRequest(const engine::WebRequest& request) const = 0;
  virtual T GetResultFromFile(const std::string& path) const = 0;

 private:
  std::size_t _maxBytes = kDefaultMaxBytes;
};

class StreamingAssetsTextLoader final : public StreamingAssetsLoader<std::string> {
 protected:
  std::string GetResultFromRequest(const engine::WebRequest& request) const override;
  // UTF-8 unless a byte-order mark says otherwise.
  std::string GetResultFromFile(const std::string& path) const override;
};

class StreamingAssetsBytesLoader final : public StreamingAssetsLoader<engine::Bytes> {
 protected:
  engine::Bytes GetResultFromRequest(const engine::WebRequest& request) const override;
  engine::Bytes GetResultFromFile(const std::string& path) const override;
};

class StreamingAssetsHelper {
 public:
  static engine::Task<std::optional<std::string>> LoadText(std::string path);
  static engine::Task<std::optional<engine::Bytes>> LoadBytes(std::string path);
};

extern template class StreamingAssetsLoader<std::string>;
extern template class StreamingAssetsLoader<engine::Bytes>;

}  // namespace Zarn::Core
