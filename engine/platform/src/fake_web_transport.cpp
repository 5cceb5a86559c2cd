/*
 * Answers web requests from scripted responses instead of a network. Start records the request and
 * fixes its response at once, but the transfer waits in _pending until a Poll finds its delay used
 * up and completes it. Cancel removes a transfer that is still waiting, so it is never completed
 * from here.
 */
#include "engine/platform/fake_web_transport.h"

#include <algorithm>

#include "engine/log/log.h"

namespace engine {

void FakeWebTransport::Start(std::shared_ptr<WebTransfer> transfer) {
  _requests.push_back(transfer->spec());
  FakeWebResponse response;
  // Queued responses are used up first, one per request in order; the responder is asked only when
  // none is left.
  if (!_queued.empty()) {
    response = std::move(_queued.front());
    _queued.pop_front();
  } else if (_responder) {
    response = _responder(transfer->spec());
  } else {
    response.networkError = "Cannot connect to destination host";
  }
  _pending.push_back(Pending{std::move(transfer), std::move(response)});
}

void FakeWebTransport::Cancel(const WebTransfer& transfer) {
  std::erase_if(_pending,
                [&](const Pending& pending) { return pending.transfer.get() == &transfer; });
}

void FakeWebTransport::Poll() {
  // Completions may send or cancel requests, so the due ones are taken out first.
  std::vector<Pending> due;
  for (auto it = _pending.begin(); it != _pending.end();) {
    // The delay is tested before it is lowered: 0 completes on the next Poll, 2 on the third.
    if (it->response.delayFrames-- <= 0) {
      due.push_back(std::move(*it));
      it = _pending.erase(it);
    } else {
      ++it;
    }
  }
  for (Pending& pending : due) {
    const FakeWebResponse& scripted = pending.response;
    WebResponse response;
    if (scripted.networkError) {
      response.result = WebRequestResult::ConnectionError;
      response.error = *scripted.networkError;
    } else {
      response.responseCode = scripted.status;
      response.headers = scripted.headers;
      if (pending.transfer->spec().method != "HEAD") {
        response.body.assign(scripted.body.begin(), scripted.body.end());
      }
      // A 404 still delivers its headers and body, together with the error text "HTTP/1.1 404".
      response.result =
          scripted.status >= 400 ? WebRequestResult::ProtocolError : WebRequestResult::Success;
      if (scripted.status >= 400) {
        response.error = "HTTP/1.1 " + std::to_string(scripted.status);
      }
    }
    try {
      pending.transfer->Complete(std::move(response));
    } catch (...) {
      Log::Exception(std::current_exception());  // one failing handler must not drop the rest
    }
  }
}

}  // namespace engine
