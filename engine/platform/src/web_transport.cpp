/*
 * Keeps the web transport and the default settings in the platform state, so both live as long as
 * that state. The curl transport is made on first use unless another was set before.
 */
#include "engine/platform/curl_web_transport.h"
#include "engine/platform/web_transfer.h"
#include "platform_state.h"

namespace engine {

namespace {

std::unique_ptr<IWebTransport>& Slot() { return detail::PlatformStateOf().webTransport; }

WebTransportSettings& CurrentSettings() { return detail::PlatformStateOf().webSettings; }

}  // namespace

IWebTransport& WebTransport::Current() {
  std::unique_ptr<IWebTransport>& transport = Slot();
  if (!transport) {
    transport = std::make_unique<CurlWebTransport>();
  }
  return *transport;
}

// Destroys the transport held so far. After a null, the next Current() makes a curl transport
// again.
void WebTransport::SetCurrent(std::unique_ptr<IWebTransport> transport) {
  Slot() = std::move(transport);
}

void WebTransport::CancelOnCurrent(const WebTransfer& transfer) {
  // Also from a request's destructor, which may run after the engine's modules are gone.
  detail::PlatformState* state = detail::PlatformStateIfInstalled();
  if (state != nullptr && state->webTransport) state->webTransport->Cancel(transfer);
}

void WebTransport::PollCurrent() {
  // Polling must not create a transport, so nothing happens until one exists.
  if (Slot()) {
    Slot()->Poll();
  }
}

const WebTransportSettings& WebTransport::settings() { return CurrentSettings(); }

void WebTransport::SetSettings(WebTransportSettings settings) {
  CurrentSettings() = std::move(settings);
}

}  // namespace engine
