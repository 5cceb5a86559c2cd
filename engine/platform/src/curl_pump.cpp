/*
 * Runs libcurl transfers through one multi handle, on the thread that calls Poll. Add puts a
 * transfer under way, Poll advances them all and calls Finish on those that ended, and Remove
 * drops one without Finish. The map owns the running transfers and is keyed by easy handle, which
 * is how a libcurl message is matched to its transfer.
 */
#include "curl_pump.h"

#include <mutex>
#include <new>
#include <stdexcept>
#include <vector>

#include "engine/log/log.h"

namespace engine::detail {

namespace {

std::unique_ptr<CurlPump>& Slot() {
  static std::unique_ptr<CurlPump> pump;
  return pump;
}

}  // namespace

void EnsureCurlInitialised() {
  static std::once_flag once;
  // When the set-up throws, the flag stays unset, so the next call tries again.
  std::call_once(once, [] {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
      throw std::runtime_error("libcurl could not be initialised");
    }
  });
}

// The comma operator runs the global set-up before the handle is made.
CurlTransfer::CurlTransfer() : _easy((EnsureCurlInitialised(), curl_easy_init())) {
  if (_easy == nullptr) {
    throw std::bad_alloc();
  }
}

CurlTransfer::~CurlTransfer() { curl_easy_cleanup(_easy); }

CurlPump& CurlPump::Instance() {
  std::unique_ptr<CurlPump>& pump = Slot();
  if (!pump) {
    pump = std::make_unique<CurlPump>();
  }
  return *pump;
}

void CurlPump::Reset() { Slot().reset(); }

CurlPump::CurlPump() : _multi((EnsureCurlInitialised(), curl_multi_init())) {
  if (_multi == nullptr) {
    throw std::bad_alloc();
  }
}

CurlPump::~CurlPump() {
  // libcurl wants easy handles taken out of the multi handle before they are cleaned up, and the
  // multi handle cleaned up last.
  for (auto& [easy, transfer] : _running) {
    curl_multi_remove_handle(_multi, easy);
  }
  _running.clear();
  curl_multi_cleanup(_multi);
}

CurlTransfer& CurlPump::Add(std::unique_ptr<CurlTransfer> transfer) {
  CURL* easy = transfer->easy();
  // On refusal the transfer is still owned by the argument and is destroyed as the exception
  // leaves.
  if (curl_multi_add_handle(_multi, easy) != CURLM_OK) {
    throw std::runtime_error("libcurl refused a transfer");
  }
  CurlTransfer& added = *transfer;
  _running.emplace(easy, std::move(transfer));
  return added;
}

void CurlPump::Remove(const CurlTransfer& transfer) {
  const auto it = _running.find(transfer.easy());
  if (it == _running.end()) {
    return;
  }
  curl_multi_remove_handle(_multi, it->first);
  _running.erase(it);
}

void CurlPump::Poll() {
  if (_running.empty()) {
    return;
  }
  int stillRunning = 0;
  curl_multi_perform(_multi, &stillRunning);
  // Collect first: finishing a transfer may start or cancel others.
  std::vector<std::pair<std::unique_ptr<CurlTransfer>, CURLcode>> finished;
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(_multi, &queued)) {
    if (message->msg != CURLMSG_DONE) {
      continue;
    }
    const auto it = _running.find(message->easy_handle);
    if (it == _running.end()) {
      continue;
    }
    // Copied first, because libcurl's message is no longer valid once its handle is removed.
    const CURLcode code = message->data.result;
    curl_multi_remove_handle(_multi, it->first);
    finished.emplace_back(std::move(it->second), code);
    _running.erase(it);
  }
  // These transfers have left _running, so a Remove from a handler does not destroy them; they
  // live until Poll returns.
  for (auto& [transfer, code] : finished) {
    try {
      transfer->Finish(code);
    } catch (...) {
      // A completion handler's failure must not swallow the other completions.
      Log::Exception(std::current_exception());
    }
  }
}

}  // namespace engine::detail
