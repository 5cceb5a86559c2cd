#pragma once

// A content file on its way in, the common part of asset loads and scene loads. Once the load
// latency has passed and the file has been read on the engine's workers, its loader prepares it
// on the main thread (parses it, lists the addresses it needs); those are loaded, each one
// counted, and then it is ready to be built. It advances in the platform pump.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_loader.h"
#include "engine/assets/load_handle.h"

namespace engine {

class ContentLoad {
 public:
  enum class Stage { Reading, LoadingDependencies, Ready, Failed };

  // `file` is the path to read, `fileName` its path under the content folder (for messages);
  // `address` is empty for what is not loaded by address. With `latencyFrames` 0 the whole load,
  // dependencies included, happens inside the call. With a `sidecarSuffix`, the file
  // "<file><suffix>" is read as well when it exists.
  static std::shared_ptr<ContentLoad> Start(std::string address, std::string type,
                                            std::filesystem::path file, std::string fileName,
                                            AssetLoader prepare, int latencyFrames,
                                            std::string sidecarSuffix = {});

  ContentLoad(const ContentLoad&) = delete;
  ContentLoad& operator=(const ContentLoad&) = delete;
  ~ContentLoad();

  Stage stage() const { return _stage; }
  bool isReady() const { return _stage == Stage::Ready; }
  bool hasFailed() const { return _stage == Stage::Failed; }
  // Why it failed; the message names the file or the address that could not be loaded.
  const std::string& error() const { return _error; }
  // 0 to 1: the share of dependencies loaded once the file is read; 1 when ready.
  float progress() const;
  const std::string& address() const { return _address; }
  const std::string& fileName() const { return _fileName; }
  // The addresses the prepared file needs (empty while it is read).
  const std::vector<std::string>& dependencyAddresses() const { return _dependencyAddresses; }

  // Once ready: the prepared file and what its dependencies resolve to.
  PreparedAsset& prepared() const { return *_prepared; }
  AssetResolver resolver() const;
  // The dependency loads, for the owner of what is built to release when it goes. A load that
  // fails, or is dropped without them being taken, releases them itself.
  std::vector<LoadHandle<Object>> TakeDependencies();

  // One step, when it can go on; true when something changed. `now` reads the file on this
  // thread instead of waiting for the workers, and ignores the latency. (The asset system calls
  // it from its pump.)
  bool Advance(bool now);

  // The read's outcome (see content_load.cpp).
  struct Mailbox;

 private:
  ContentLoad() = default;
  void Fail(std::string error);
  bool Prepare(bool now);

  std::string _address;
  std::string _type;
  std::filesystem::path _file;
  std::string _fileName;
  AssetLoader _prepare;
  std::string _sidecarSuffix;
  std::shared_ptr<Mailbox> _mailbox;
  int _dueFrame = 0;
  Stage _stage = Stage::Reading;
  std::unique_ptr<PreparedAsset> _prepared;
  std::vector<std::string> _dependencyAddresses;
  std::vector<LoadHandle<Object>> _dependencies;
  std::string _error;
};

}  // namespace engine
