/*
 * Stands in for the network: Start records the request and picks its scripted response straight
 * away, and Poll delivers it to the transfer once its delay has run out. Until then both wait in
 * `pending_`, where Cancel can still remove them.
 */
#include "engine/testing/fake_web_transport.h"

#include <algorithm>

#include "engine/log/log.h"

namespace engine::testing {

void FakeWebTransport::Start(std::shared_ptr<WebTransfer> transfer) {
  requests_.push_back(transfer->spec());
  FakeWebResponse response;
  // A queued response is used up first, then the responder is asked; with neither, the request
  // fails as a connection error.
  if (!queued_.empty()) {
    response = std::move(queued_.front());
    queued_.pop_front();
  } else if (responder_) {
    response = responder_(transfer->spec());
  } else {
    response.networkError = "Cannot connect to destination host";
  }
  pending_.push_back(Pending{std::move(transfer), std::move(response)});
}

void FakeWebTransport::Cancel(const WebTransfer& transfer) {
  std::erase_if(pending_,
                [&](const Pending& pending) { return pending.transfer.get() == &transfer; });
}

void FakeWebTransport::Poll() {
  // Completions may send or cancel requests, so the due ones are taken out first.
  std::vector<Pending> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    // The delay counts Polls: 0 completes at the next one, 2 at the third (2, 1, then 0 passes the
    // test).
    if (it->response.delayFrames-- <= 0) {
      due.push_back(std::move(*it));
      it = pending_.erase(it);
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
      // A HEAD reply keeps its status and headers but has no body.
      if (pending.transfer->spec().method != "HEAD") {
        response.body.assign(scripted.body.begin(), scripted.body.end());
      }
      // A scripted 404 thus becomes a ProtocolError with the error "HTTP/1.1 404", and still
      // carries its headers and body.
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

}  // namespace engine::testing
