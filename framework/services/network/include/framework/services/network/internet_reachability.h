#pragma once

#include <cstdint>
#include <string>

#include "engine/platform/web_request.h"
#include "engine/runtime/task.h"
#include "engine/runtime/task_completion_source.h"

namespace Zarn::Core {

class InternetReachability {
 public:
  // False at once, without a request, when the platform reports no network. Otherwise true
  // when the HEAD request's answer carries at least one header, whatever its status; a
  // connection failure, a time-out or an exception (logged) answers false.
  static engine::Task<bool> HasInternetAccess(std::string testUrl, std::int32_t timeout);
  // The joined response header lines of a HEAD request, or the empty text on a network error.
  // Logs "start request to <address>".
  static engine::Task<std::string> ExecuteEngineWebRequest(std::string testUrl,
                                                           std::int32_t timeout);
};

// Runs one engine web request and answers its joined response headers. Keep it alive until
// its task is done.
class EngineWebRequestRunner {
 public:
  explicit EngineWebRequestRunner(engine::WebRequest request) : _request(std::move(request)) {}
  EngineWebRequestRunner(const EngineWebRequestRunner&) = delete;
  EngineWebRequestRunner& operator=(const EngineWebRequestRunner&) = delete;

  // Logs "begin get response", sends the request and completes when it ends.
  engine::Task<std::string> Run();
  // "name:value" and a line end per header in the engine's order; the empty text on a network
  // error (logged with the request's error text) or when there are no headers.
  void AsyncOperationOnCompleted(engine::WebRequestAsyncOperation& operation);

 private:
  engine::WebRequest _request;
  engine::TaskCompletionSource<std::string> _completionSource;
};

}  // namespace Zarn::Core
