#pragma once

#include <map>
#include <memory>

#include "engine/platform/web_transfer.h"

namespace engine {

// Web requests over libcurl's multi interface, advanced once a frame by Poll. HEAD asks for no
// body; only http and https are allowed, also for redirects; TLS peers and host names are
// verified; HTTP error statuses are not failures of the transfer, so their body is kept.
class CurlWebTransport final : public IWebTransport {
 public:
  CurlWebTransport();
  ~CurlWebTransport() override;

  void Start(std::shared_ptr<WebTransfer> transfer) override;
  void Cancel(const WebTransfer& transfer) override;
  void Poll() override;

 private:
  class HttpTransfer;
  std::map<const WebTransfer*, HttpTransfer*> _running;
};

}  // namespace engine
