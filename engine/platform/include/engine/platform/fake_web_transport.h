#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/web_transfer.h"

namespace engine {

// A scripted reply of the fake transport.
struct FakeWebResponse {
  long status = 200;
  HeaderList headers;
  std::string body;
  // Polls before the reply arrives; 0 completes at the first poll after the send.
  int delayFrames = 0;
  // When set, the request fails as a network error with this text (e.g. "Request timeout").
  std::optional<std::string> networkError;
};

// A transport for tests. Replies come from the queued responses in order, then from the
// responder, else the request fails as "Cannot connect to destination host". Every sent request
// is recorded. HEAD replies carry no body, as on the wire.
class FakeWebTransport final : public IWebTransport {
 public:
  using Responder = std::function<FakeWebResponse(const WebRequestSpec&)>;

  void Enqueue(FakeWebResponse response) { _queued.push_back(std::move(response)); }
  void SetResponder(Responder responder) { _responder = std::move(responder); }
  const std::vector<WebRequestSpec>& requests() const { return _requests; }
  std::size_t pendingCount() const { return _pending.size(); }

  void Start(std::shared_ptr<WebTransfer> transfer) override;
  void Cancel(const WebTransfer& transfer) override;
  void Poll() override;

 private:
  struct Pending {
    std::shared_ptr<WebTransfer> transfer;
    FakeWebResponse response;
  };

  std::deque<FakeWebResponse> _queued;
  Responder _responder;
  std::vector<WebRequestSpec> _requests;
  std::vector<Pending> _pending;
};

}  // namespace engine
