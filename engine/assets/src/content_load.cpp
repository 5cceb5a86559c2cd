#include "engine/assets/content_load.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <filesystem>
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
  std::string error;
  std::atomic<bool> claimed{false};  // the first reader writes, the other leaves it alone
};

namespace {

// Paths and bytes only: this may run on a worker.
void ReadInto(const std::shared_ptr<ContentLoad::Mailbox>& mailbox,
              const std::filesystem::path& file, const std::string& fileName);

}  // namespace

std::shared_ptr<ContentLoad> ContentLoad::Start(std::string address, std::string type,
                                                std::filesystem::path file, std::string fileName,
                                                AssetLoader prepare, int latencyFrames) {
  std::shared_ptr<ContentLoad> load(new ContentLoad());
  load->address_ = std::move(address);
  load->type_ = std::move(type);
  load->file_ = std::move(file);
  load->fileName_ = std::move(fileName);
  load->prepare_ = std::move(prepare);
  load->mailbox_ = std::make_shared<Mailbox>();
  load->dueFrame_ = Time::frameCount() + std::max(latencyFrames, 0);
  // The read starts now, so a slow disk overlaps the latency; it is looked at when the load is
  // due. A load driven on the main thread reads the file itself unless a worker has begun.
  Workers::Run([mailbox = load->mailbox_, path = load->file_, name = load->fileName_] {
    ReadInto(mailbox, path, name);
  });
  detail::AssetsState().loads.push_back(load);
  return load;
}

ContentLoad::~ContentLoad() {
  if (dependencies_.empty() || detail::FindAssetsState() == nullptr) return;
  for (const LoadHandle<Object>& dependency : dependencies_) {
    detail::ReleaseLoadState(dependency.state(), dependency.address());
  }
}

float ContentLoad::progress() const {
  switch (stage_) {
    case Stage::Reading:
      return 0.0f;
    case Stage::LoadingDependencies: {
      if (dependencies_.empty()) return 0.9f;
      const auto done = std::count_if(dependencies_.begin(), dependencies_.end(),
                                      [](const auto& each) { return each.IsDone(); });
      return 0.9f * static_cast<float>(done) / static_cast<float>(dependencies_.size());
    }
    case Stage::Ready:
    case Stage::Failed:
      return 1.0f;
  }
  return 0.0f;
}

AssetResolver ContentLoad::resolver() const {
  return [this](std::string_view address) -> Object* {
    for (const LoadHandle<Object>& dependency : dependencies_) {
      if (dependency.address() == address) return dependency.Result().get();
    }
    return nullptr;
  };
}

std::vector<LoadHandle<Object>> ContentLoad::TakeDependencies() {
  return std::exchange(dependencies_, {});
}

void ContentLoad::Fail(std::string error) {
  stage_ = Stage::Failed;
  error_ = std::move(error);
  prepared_.reset();
  for (const LoadHandle<Object>& dependency : TakeDependencies()) {
    detail::ReleaseLoadState(dependency.state(), dependency.address());
  }
}

bool ContentLoad::Advance(bool now) {
  if (stage_ == Stage::Reading) {
    if (!now && Time::frameCount() < dueFrame_) return false;
    if (!mailbox_->done.load(std::memory_order_acquire)) {
      if (!now) return false;                // the worker is on it
      ReadInto(mailbox_, file_, fileName_);  // read here, unless a worker already is
      while (!mailbox_->done.load(std::memory_order_acquire)) std::this_thread::yield();
    }
    if (!mailbox_->error.empty()) {
      Fail(mailbox_->error);
      return true;
    }
    return Prepare(std::move(mailbox_->bytes), now);
  }
  if (stage_ != Stage::LoadingDependencies) return false;
  bool changed = false;
  if (now) {
    for (const LoadHandle<Object>& dependency : dependencies_) {
      if (dependency.IsDone()) continue;
      const auto& records = detail::AssetsState().records;
      if (const auto found = records.find(dependency.address()); found != records.end()) {
        detail::DriveNow(found->second);
        changed = true;
      }
    }
  }
  for (const LoadHandle<Object>& dependency : dependencies_) {
    if (!dependency.IsDone()) return changed;
  }
  for (const LoadHandle<Object>& dependency : dependencies_) {
    if (dependency.Status() != LoadStatus::Succeeded) {
      Fail(fileName_ + ": " + dependency.error());
      return true;
    }
  }
  stage_ = Stage::Ready;
  return true;
}

bool ContentLoad::Prepare(std::vector<std::uint8_t> bytes, bool now) {
  const AssetSource source{address_, type_, file_, fileName_, bytes};
  try {
    prepared_ = prepare_(source);
  } catch (const ContentError& error) {
    Fail(error.what());
    return true;
  } catch (const std::exception& error) {
    Fail(fileName_ + ": " + error.what());
    return true;
  }
  if (prepared_ == nullptr) {
    Fail(fileName_ + ": its loader made nothing");
    return true;
  }
  dependencyAddresses_ = prepared_->dependencies();
  stage_ = Stage::LoadingDependencies;
  // Dependencies add no latency of their own: they are due when this load is.
  const int due = now ? Time::frameCount() : dueFrame_;
  for (const std::string& address : dependencyAddresses_) {
    if (!address_.empty() && detail::WouldCycle(address_, address)) {
      Fail(fileName_ + ": '" + address + "' refers back to '" + address_ + "'");
      return true;
    }
    dependencies_.emplace_back(
        detail::StartLoadAt(address, &detail::AcceptsAnything, "Object", due, false));
  }
  return true;
}

namespace {

void ReadInto(const std::shared_ptr<ContentLoad::Mailbox>& mailbox,
              const std::filesystem::path& file, const std::string& fileName) {
  bool expected = false;
  if (!mailbox->claimed.compare_exchange_strong(expected, true)) return;
  try {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (error) {
      mailbox->error = fileName + ": cannot be read (" + error.message() + ")";
    } else if (size > content_limits::kMaxFileBytes) {
      mailbox->error = fileName + ": larger than the " +
                       std::to_string(content_limits::kMaxFileBytes >> 20) +
                       " MiB a content file may have";
    } else {
      mailbox->bytes = File::ReadAllBytes(file);
      if (mailbox->bytes.size() > content_limits::kMaxFileBytes) {
        mailbox->bytes.clear();
        mailbox->error = fileName + ": larger than a content file may be";
      }
    }
  } catch (const std::exception& caught) {
    mailbox->error = fileName + ": cannot be read (" + caught.what() + ")";
  }
  mailbox->done.store(true, std::memory_order_release);
}

}  // namespace
}  // namespace engine
