#include "curl_pump.h"

#include <mutex>
#include <new>
#include <stdexcept>
#include <vector>

#include "engine/log/log.h"
#include "platform_state.h"

namespace engine::platform_detail {

namespace {

std::unique_ptr<CurlPump>& Slot() { return detail::PlatformStateOf().curlPump; }

}  // namespace

void EnsureCurlInitialised() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
      throw std::runtime_error("libcurl could not be initialised");
    }
  });
}

CurlTransfer::CurlTransfer() : easy_((EnsureCurlInitialised(), curl_easy_init())) {
  if (easy_ == nullptr) {
    throw std::bad_alloc();
  }
}

CurlTransfer::~CurlTransfer() { curl_easy_cleanup(easy_); }

CurlPump& CurlPump::Instance() {
  std::unique_ptr<CurlPump>& pump = Slot();
  if (!pump) {
    pump = std::make_unique<CurlPump>();
  }
  return *pump;
}

CurlPump::CurlPump() : multi_((EnsureCurlInitialised(), curl_multi_init())) {
  if (multi_ == nullptr) {
    throw std::bad_alloc();
  }
}

CurlPump::~CurlPump() {
  for (auto& [easy, transfer] : running_) {
    curl_multi_remove_handle(multi_, easy);
  }
  running_.clear();
  curl_multi_cleanup(multi_);
}

CurlTransfer& CurlPump::Add(std::unique_ptr<CurlTransfer> transfer) {
  CURL* easy = transfer->easy();
  if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
    throw std::runtime_error("libcurl refused a transfer");
  }
  CurlTransfer& added = *transfer;
  running_.emplace(easy, std::move(transfer));
  return added;
}

void CurlPump::Remove(const CurlTransfer& transfer) {
  const auto it = running_.find(transfer.easy());
  if (it == running_.end()) {
    return;
  }
  curl_multi_remove_handle(multi_, it->first);
  running_.erase(it);
}

void CurlPump::Poll() {
  if (running_.empty()) {
    return;
  }
  int stillRunning = 0;
  curl_multi_perform(multi_, &stillRunning);
  // Collect first: finishing a transfer may start or cancel others.
  std::vector<std::pair<std::unique_ptr<CurlTransfer>, CURLcode>> finished;
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
    if (message->msg != CURLMSG_DONE) {
      continue;
    }
    const auto it = running_.find(message->easy_handle);
    if (it == running_.end()) {
      continue;
    }
    const CURLcode code = message->data.result;
    curl_multi_remove_handle(multi_, it->first);
    finished.emplace_back(std::move(it->second), code);
    running_.erase(it);
  }
  for (auto& [transfer, code] : finished) {
    try {
      transfer->Finish(code);
    } catch (...) {
      // A completion handler's failure must not swallow the other completions.
      Log::Exception(std::current_exception());
    }
  }
}

}  // namespace engine::platform_detail
