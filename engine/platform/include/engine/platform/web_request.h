#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/event/event.h"
#include "engine/platform/web_transfer.h"
#include "engine/runtime/task.h"
#include "engine/runtime/task_completion_source.h"

namespace engine {

// The running send of a web request. Completes on the main thread, in the frame's platform pump:
// `Completed` is raised once and `task()` completes then.
class WebRequestAsyncOperation {
 public:
  WebRequestAsyncOperation();
  bool isDone() const { return _done; }
  float progress() const { return _done ? 1.0f : 0.0f; }
  // For tasks: `co_await operation.task();`.
  Task<void> task() const { return _completion.GetTask(); }

  Event<WebRequestAsyncOperation&> Completed;

 private:
  friend class WebTransfer;
  void Finish();

  bool _done = false;
  TaskCompletionSource<void> _completion;
};

// The body of a response.
class DownloadHandler {
 public:
  explicit DownloadHandler(const WebTransfer* transfer) : _transfer(transfer) {}
  const Bytes& data() const;
  // The body as UTF-8 text (a byte-order mark is honoured).
  std::string text() const;

 private:
  const WebTransfer* _transfer;
};

// An HTTP request: HEAD, GET or POST to an http or https address. Set it up, send it once, and
// read the outcome when its operation is done. Every request ends: it has a time-out and a
// low-speed cut-off, and its response body a size limit. Nothing here logs: callers decide what
// to say.
// TLS peers are verified; HTTP error statuses keep their body; redirects are followed (http and
// https only). Destroying or disposing a running request cancels it without completing it.
class WebRequest {
 public:
  static WebRequest Head(std::string url);
  static WebRequest Get(std::string url);
  static WebRequest Post(std::string url, Bytes body, std::string contentType);

  WebRequest(WebRequest&&) noexcept;
  WebRequest& operator=(WebRequest&&) noexcept;
  ~WebRequest();

  const std::string& url() const;
  const std::string& method() const;
  // Seconds for the whole request; 0 (the default) means the transport's default
  // (WebTransportSettings), which sending fills in. Set before sending.
  int timeout() const;
  void SetTimeout(int seconds);
  // The largest response body taken; 0 (the default) means the transport's default, which sending
  // fills in. A longer body ends the request as a network error ("Response body larger than N
  // bytes") and is dropped. Set before sending.
  std::size_t maxResponseBytes() const;
  void SetMaxResponseBytes(std::size_t bytes);
  // Throws std::invalid_argument for a name or value that would break the header block.
  void SetRequestHeader(std::string_view name, std::string_view value);

  // Starts the request on the engine's transport. Sending twice is an error (std::logic_error).
  WebRequestAsyncOperation& SendWebRequest();

  bool isDone() const;
  WebRequestResult result() const;
  bool isNetworkError() const { return result() == WebRequestResult::ConnectionError; }
  bool isHttpError() const { return result() == WebRequestResult::ProtocolError; }
  long responseCode() const;
  const std::string& error() const;
  // Name and value pairs in the order first received; for a name that came more than once
  // (compared without case) the last value wins.
  HeaderList GetResponseHeaders() const;
  std::optional<std::string> GetResponseHeader(std::string_view name) const;
  DownloadHandler downloadHandler() const { return DownloadHandler(_transfer.get()); }

  void Dispose();

 private:
  explicit WebRequest(WebRequestSpec spec);

  std::shared_ptr<WebTransfer> _transfer;
  bool _sent = false;
};

}  // namespace engine
