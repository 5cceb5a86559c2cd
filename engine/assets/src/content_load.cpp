#include "engine/assets/content_load.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "asset_state.h"
#include "engine/assets/content_error.h"
#include "engine/assets/content_limits.h"
#include "engine/core/time.h"
#include "engine/platform/file.h"
#include "engine/runtime/workers.h"

namespace engine {

// The read's outcome, written once by whoever reads the file (a worker, or the main thread when
// it cannot wait) and read on the main thread once `done` is set.
struct ContentLoad::Mailbox {
  std::atomic<bool> done{false};
  std::vector<std::uint8_t> bytes;
  std::optional<std::vector<std::uint8_t>> sidecar;  // when asked for and present
  std::string error;
  std::atomic<bool> claimed{false};  // the first reader writes, the other leaves it alone
};

namespace {

// Paths and bytes only: this may run on a worker. An empty `sidecarSuffix` reads no sidecar.
void ReadInto(const std::shared_ptr<ContentLoad::Mailbox>& mailbox,
              const std::filesystem::path& file, const std::string& fileName,
              const std::string& sidecarSuffix);

}  // namespace

std::shared_ptr<ContentLoad> ContentLoad::Start(std::string address, std::string type,
                                                std::filesystem::path file, std::string fileName,
                                                AssetLoader prepare, int latencyFrames,
                                                std::string sidecarSuffix) {
  std::shared_ptr<ContentLoad> load(new ContentLoad());
  load->_address = std::move(address);
  load->_type = std::move(type);
  load->_file = std::move(file);
  load->_fileName = std::move(fileName);
  load->_prepare = std::move(prepare);
  load->_sidecarSuffix = std::move(sidecarSuffix);
  load->_mailbox = std::make_shared<Mailbox>();
  load->_dueFrame = Time::frameCount() + std::max(latencyFrames, 0);
  // The read starts now, so a slow disk overlaps the latency; it is looked at when the load is
  // due. A load driven on the main thread reads the file itself unless a worker has begun.
  Workers::Run([mailbox = load->_mailbox, path = load->_file, name = load->_fileName,
                suffix = load->_sidecarSuffix] { ReadInto(mailbox, path, name, suffix); });
  detail::AssetsState().loads.push_back(load);
  return load;
}

ContentLoad::~ContentLoad() {
  if (_dependencies.empty() || detail::FindAssetsState() == nullptr) return;
  for (const LoadHandle<Object>& dependency : _dependencies) {
    detail::ReleaseLoadState(dependency.state(), dependency.address());
  }
}

float ContentLoad::progress() const {
  switch (_stage) {
    case Stage::Reading:
      return 0.0f;
    case Stage::LoadingDependencies: {
      if (_dependencies.empty()) return 0.9f;
      const auto done = std::count_if(_dependencies.begin(), _dependencies.end(),
                                      [](const auto& each) { return each.IsDone(); });
      return 0.9f * static_cast<float>(done) / static_cast<float>(_dependencies.size());
    }
    case Stage::Ready:
    case Stage::Failed:
      return 1.0f;
  }
  return 0.0f;
}

AssetResolver ContentLoad::resolver() const {
  return [this](std::string_view address) -> Object* {
    for (const LoadHandle<Object>& dependency : _dependencies) {
      if (dependency.address() == address) return dependency.Result().get();
    }
    return nullptr;
  };
}

std::vector<LoadHandle<Object>> ContentLoad::TakeDependencies() {
  return std::exchange(_dependencies, {});
}

void ContentLoad::Fail(std::string error) {
  _stage = Stage::Failed;
  _error = std::move(error);
  _prepared.reset();
  for (const LoadHandle<Object>& dependency : TakeDependencies()) {
    detail::ReleaseLoadState(dependency.state(), dependency.address());
  }
}

bool ContentLoad::Advance(bool now) {
  if (_stage == Stage::Reading) {
    if (!now && Time::frameCount() < _dueFrame) return false;
    if (!_mailbox->done.load(std::memory_order_acquire)) {
      if (!now) return false;                                // the worker is on it
      ReadInto(_mailbox, _file, _fileName, _sidecarSuffix);  // here, unless a worker already is
      while (!_mailbox->done.load(std::memory_order_acquire)) std::this_thread::yield();
    }
    if (!_mailbox->error.empty()) {
      Fail(_mailbox->error);
      return true;
    }
    return Prepare(now);
  }
  if (_stage != Stage::LoadingDependencies) return false;
  bool changed = false;
  if (now) {
    for (const LoadHandle<Object>& dependency : _dependencies) {
      if (dependency.IsDone()) continue;
      const auto& records = detail::AssetsState().records;
      const std::string_view asset = SplitAddress(dependency.address()).asset;
      if (const auto found = records.find(asset); found != records.end()) {
        detail::DriveNow(found->second);
        changed = dependency.IsDone() || changed;  // one that cannot go on must not spin
      }
    }
  }
  for (const LoadHandle<Object>& dependency : _dependencies) {
    if (!dependency.IsDone()) return changed;
  }
  for (const LoadHandle<Object>& dependency : _dependencies) {
    if (dependency.Status() != LoadStatus::Succeeded) {
      Fail(_fileName + ": " + dependency.error());
      return true;
    }
  }
  _stage = Stage::Ready;
  return true;
}

bool ContentLoad::Prepare(bool now) {
  // The bytes go when the load is prepared: a prepared asset keeps what it needs of them.
  const std::vector<std::uint8_t> bytes = std::move(_mailbox->bytes);
  const std::optional<std::vector<std::uint8_t>> sidecar = std::move(_mailbox->sidecar);
  const std::string sidecarName = sidecar ? _fileName + _sidecarSuffix : std::string();
  AssetSource source{_address, _type, _file, _fileName, bytes, std::nullopt, sidecarName};
  if (sidecar) source.sidecar = std::span<const std::uint8_t>(*sidecar);
  try {
    _prepared = _prepare(source);
  } catch (const ContentError& error) {
    Fail(error.what());
    return true;
  } catch (const std::exception& error) {
    Fail(_fileName + ": " + error.what());
    return true;
  }
  if (_prepared == nullptr) {
    Fail(_fileName + ": its loader made nothing");
    return true;
  }
  _dependencyAddresses = _prepared->dependencies();
  _stage = Stage::LoadingDependencies;
  // Dependencies add no latency of their own: they are due when this load is.
  const int due = now ? Time::frameCount() : _dueFrame;
  for (const std::string& address : _dependencyAddresses) {
    if (!_address.empty() && detail::WouldCycle(_address, address)) {
      Fail(_fileName + ": '" + address + "' refers back to '" + _address + "'");
      return true;
    }
    _dependencies.emplace_back(
        detail::StartLoadAt(address, &detail::AcceptsAnything, "Object", due, false));
  }
  return true;
}

namespace {

// The whole file, within the content limit; the reason in `error` otherwise.
std::vector<std::uint8_t> ReadLimited(const std::filesystem::path& file,
                                      const std::string& fileName, std::string& error) {
  std::error_code failure;
  const auto size = std::filesystem::file_size(file, failure);
  if (failure) {
    error = fileName + ": cannot be read (" + failure.message() + ")";
    return {};
  }
  if (size > content_limits::kMaxFileBytes) {
    error = fileName + ": larger than the " + std::to_string(content_limits::kMaxFileBytes >> 20) +
            " MiB a content file may have";
    return {};
  }
  try {
    // The limit holds for a file that grew since its size was looked at, too.
    return File::ReadAllBytes(file, {.maxBytes = content_limits::kMaxFileBytes});
  } catch (const std::exception& caught) {
    error = fileName + ": cannot be read (" + caught.what() + ")";
    return {};
  }
}

void ReadInto(const std::shared_ptr<ContentLoad::Mailbox>& mailbox,
              const std::filesystem::path& file, const std::string& fileName,
              const std::string& sidecarSuffix) {
  bool expected = false;
  if (!mailbox->claimed.compare_exchange_strong(expected, true)) return;
  mailbox->bytes = ReadLimited(file, fileName, mailbox->error);
  if (mailbox->error.empty() && !sidecarSuffix.empty()) {
    std::filesystem::path beside = file;
    beside += sidecarSuffix;
    std::error_code failure;
    if (std::filesystem::exists(beside, failure)) {
      mailbox->sidecar = ReadLimited(beside, fileName + sidecarSuffix, mailbox->error);
    }
  }
  if (!mailbox->error.empty()) {
    mailbox->bytes.clear();
    mailbox->sidecar.reset();
  }
  mailbox->done.store(true, std::memory_order_release);
}

}  // namespace
}  // namespace engine
