#include "engine/platform/curl_web_transport.h"
#include "engine/platform/web_transfer.h"

namespace engine {

namespace {

std::unique_ptr<IWebTransport>& Slot() {
  static std::unique_ptr<IWebTransport> transport;
  return transport;
}

WebTransportSettings& CurrentSettings() {
  static WebTransportSettings settings;
  return settings;
}

}  // namespace

IWebTransport& WebTransport::Current() {
  std::unique_ptr<IWebTransport>& transport = Slot();
  if (!transport) {
    transport = std::make_unique<CurlWebTransport>();
  }
  return *transport;
}

void WebTransport::SetCurrent(std::unique_ptr<IWebTransport> transport) {
  Slot() = std::move(transport);
}

void WebTransport::CancelOnCurrent(const WebTransfer& transfer) {
  if (Slot()) {
    Slot()->Cancel(transfer);
  }
}

void WebTransport::PollCurrent() {
  if (Slot()) {
    Slot()->Poll();
  }
}

const WebTransportSettings& WebTransport::settings() { return CurrentSettings(); }

void WebTransport::SetSettings(WebTransportSettings settings) {
  CurrentSettings() = std::move(settings);
}

void WebTransport::Reset() {
  Slot().reset();
  CurrentSettings() = WebTransportSettings{};
}

}  // namespace engine
