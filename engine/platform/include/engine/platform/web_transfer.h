#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/file.h"

namespace engine {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

enum class WebRequestResult {
  InProgress,
  Success,
  ConnectionError,
  ProtocolError,
  DataProcessingError
};

// What a web request asks for.
struct WebRequestSpec {
  std::string method;  // "HEAD", "GET" or "POST"
  std::string url;
  HeaderList headers;  // in the order they were set
  Bytes body;
  std::string contentType;
  // 0: the transport's default (WebTransportSettings); sending fills it in.
  int timeoutSeconds = 0;
  // The largest response body taken; 0: the transport's default, filled in by sending. A longer
  // body ends the request as a connection error and is dropped.
  std::size_t maxResponseBytes = 0;
};

// What the engine's transport does for requests that do not say: every request ends, and no
// reply can take more memory than its body limit. Settings of the deployment.
struct WebTransportSettings {
  // Whole request, connecting included.
  int timeoutSeconds = 60;
  // A transfer slower than this many bytes a second for lowSpeedSeconds ends as a time-out.
  long lowSpeedBytesPerSecond = 64;
  int lowSpeedSeconds = 20;
  std::size_t maxResponseBytes = 16 * 1024 * 1024;
};

// What came back. `headers` are every header line of the final response, as received.
struct WebResponse {
  WebRequestResult result = WebRequestResult::InProgress;
  long responseCode = 0;
  HeaderList headers;
  Bytes body;
  std::string error;
};

class WebRequestAsyncOperation;

// One request between its WebRequest and the transport that carries it. Transports read the
// spec and call Complete once, on the main thread, never inside IWebTransport::Start.
class WebTransfer {
 public:
  explicit WebTransfer(WebRequestSpec spec);
  ~WebTransfer();
  WebTransfer(const WebTransfer&) = delete;
  WebTransfer& operator=(const WebTransfer&) = delete;

  const WebRequestSpec& spec() const { return _spec; }
  WebRequestSpec& mutableSpec() { return _spec; }
  const WebResponse& response() const { return _response; }
  bool isDone() const { return _response.result != WebRequestResult::InProgress; }

  // Stores the response and raises the operation's completion.
  void Complete(WebResponse response);

  WebRequestAsyncOperation& operation() { return *_operation; }

 private:
  WebRequestSpec _spec;
  WebResponse _response;
  std::unique_ptr<WebRequestAsyncOperation> _operation;
};

// Carries web requests. Main thread only.
class IWebTransport {
 public:
  virtual ~IWebTransport() = default;
  virtual void Start(std::shared_ptr<WebTransfer> transfer) = 0;
  // Drops a transfer that is still running; it is not completed.
  virtual void Cancel(const WebTransfer& transfer) = 0;
  // Advances the transfers; completes those that finished. Called once a frame.
  virtual void Poll() = 0;
};

// The engine's transport: libcurl unless replaced (tests use FakeWebTransport).
class WebTransport {
 public:
  static IWebTransport& Current();
  static void SetCurrent(std::unique_ptr<IWebTransport> transport);
  // Cancels the transfer on the current transport, if there is one (none is made for this).
  static void CancelOnCurrent(const WebTransfer& transfer);
  // Polls the current transport, if there is one.
  static void PollCurrent();
  // Read when a request is sent.
  static const WebTransportSettings& settings();
  static void SetSettings(WebTransportSettings settings);
  // No transport, default settings.
  static void Reset();
};

}  // namespace engine
