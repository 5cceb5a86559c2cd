/*
 * Answers whether the internet can be reached by sending one HEAD request and looking for response
 * headers. The configured address gets the current tick count, the platform's reachability is
 * asked first, and only then does a runner send the request and turn its completion callback into
 * a task. Failures travel inwards as an empty header text or an exception, and both come out as
 * false.
 */
#include <exception>
#include <string>
#include <utility>

#include "engine/core/system_clock.h"
#include "engine/log/log.h"
#include "engine/platform/application.h"
#include "engine/runtime/task_completion_source.h"
#include "engine/text/composite_format.h"
#include "framework/services/network/check_internet_config.h"
#include "framework/services/network/internet_reachability.h"

namespace Zarn::Core {

engine::Task<bool> CheckInternetConfig::CheckInternet() {
  std::string testUrl;
  try {
    testUrl = FormatTestInternetUrl();
  } catch (const engine::FormatError& error) {
    // A configuration fault, not an answer about the network: said loudly, and no request.
    engine::Log::Error("CheckInternetConfig " + name() +
                       ": the check address is not a format with one item for the tick count (" +
                       error.what() + ")");
    co_return false;
  }
  engine::Task<bool> check =
      InternetReachability::HasInternetAccess(std::move(testUrl), _checkInternetTimeout);
  const bool online = co_await check;
  co_return online;
}

std::string CheckInternetConfig::FormatTestInternetUrl() const {
  return engine::CompositeFormat(_checkInternetUrl, engine::SystemClock::TickCount());
}

engine::Task<bool> InternetReachability::HasInternetAccess(std::string testUrl,
                                                           std::int32_t timeout) {
  // Without a network the answer is given at once: nothing is sent or logged, and the task is
  // already complete when the caller gets it.
  if (engine::Application::reachability() == engine::NetworkReachability::NotReachable) {
    co_return false;
  }
  std::string headers;
  std::exception_ptr failure;
  try {
    engine::Task<std::string> request = ExecuteEngineWebRequest(std::move(testUrl), timeout);
    headers = co_await request;
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    engine::Log::Info(engine::ExceptionMessage(failure));
    co_return false;
  }
  // Empty text stands for a network error as well as for a response without headers. The HTTP
  // status plays no part, so a 503 that carries headers counts as online.
  co_return !headers.empty();
}

engine::Task<std::string> InternetReachability::ExecuteEngineWebRequest(std::string testUrl,
                                                                        std::int32_t timeout) {
  engine::Log::Info("start request to " + testUrl);
  engine::WebRequest request = engine::WebRequest::Head(std::move(testUrl));
  request.SetTimeout(timeout);
  // The runner owns the request, so it goes with this frame, on failure too.
  EngineWebRequestRunner runner(std::move(request));
  engine::Task<std::string> response = runner.Run();
  // Waiting here keeps the runner alive until the callback bound to its address has run; handing
  // back its task unawaited would leave that callback with a destroyed object.
  std::string headers = co_await response;
  co_return headers;
}

engine::Task<std::string> EngineWebRequestRunner::Run() {
  engine::Log::Info("begin get response");
  // Each run needs its own source, in place before the request is sent, because the completion
  // handler copies whatever source it finds.
  _completionSource = engine::TaskCompletionSource<std::string>();
  engine::Task<std::string> answer = _completionSource.GetTask();
  _request.SendWebRequest().Completed +=
      engine::Bind(this, &EngineWebRequestRunner::AsyncOperationOnCompleted);
  return answer;
}

void EngineWebRequestRunner::AsyncOperationOnCompleted(engine::WebRequestAsyncOperation&) {
  // A local copy: the awaiting code resumes inside TrySetResult and may destroy this runner.
  engine::TaskCompletionSource<std::string> completion = _completionSource;
  if (_request.isNetworkError()) {
    engine::Log::Info(_request.error());
    completion.TrySetResult(std::string());
    return;
  }
  std::string joined;
  // Headers Server=edge and Date=today become "Server:edge\nDate:today\n"; with no headers the
  // text stays empty, which the caller reads as offline.
  for (const auto& [name, value] : _request.GetResponseHeaders()) {
    joined += name + ":" + value + "\n";
  }
  engine::Log::Info(joined);
  completion.TrySetResult(std::move(joined));
}

}  // namespace Zarn::Core
