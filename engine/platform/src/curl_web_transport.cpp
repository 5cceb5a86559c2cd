/*
 * Performs web requests with libcurl and turns each outcome into a WebResponse. Start wraps a
 * WebTransfer in an HttpTransfer, which sets up its easy handle from the request and goes to the
 * shared pump. Poll drives the callbacks that gather headers and body, and Finish builds the
 * response and completes the WebTransfer. The pump owns each HttpTransfer, while _running keeps
 * plain pointers for Cancel; an HttpTransfer takes its own entry out when it is destroyed.
 */
#include "engine/platform/curl_web_transport.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <string>
#include <string_view>

#include "curl_pump.h"
#include "response_headers.h"

namespace engine {

namespace {

// Common failures get a fixed text. For the rest, the detail libcurl wrote to the error buffer is
// used, or its general text for the code when the buffer is empty.
std::string NetworkErrorText(CURLcode code, const char* detail) {
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
      return "Request timeout";
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return "Cannot resolve destination host";
    case CURLE_COULDNT_CONNECT:
      return "Cannot connect to destination host";
    case CURLE_UNSUPPORTED_PROTOCOL:
      return "Unsupported protocol";
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
      return "Unable to complete SSL connection";
    case CURLE_TOO_MANY_REDIRECTS:
      return "Redirect limit exceeded";
    default:
      return detail != nullptr && *detail != '\0' ? std::string(detail)
                                                  : std::string(curl_easy_strerror(code));
  }
}

}  // namespace

// libcurl holds pointers to this object and its buffers while the transfer runs, so it must stay
// at one address until it has left the pump.
class CurlWebTransport::HttpTransfer final : public detail::CurlTransfer {
 public:
  HttpTransfer(CurlWebTransport& owner, std::shared_ptr<WebTransfer> transfer)
      : _owner(owner), _transfer(std::move(transfer)) {
    const WebRequestSpec& spec = _transfer->spec();
    CURL* handle = easy();
    curl_easy_setopt(handle, CURLOPT_URL, spec.url.c_str());
    // The limit is set for the first address and again for redirects, so that a server cannot send
    // the request on to another scheme such as file.
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 32L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 makes libcurl check that the certificate is for the host in the address.
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps libcurl from using signals for its time-outs, which would affect the whole process.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, _errorBuffer);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &HttpTransfer::OnHeader);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &HttpTransfer::OnBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, this);
    // Every request ends: a total time-out, and a cut-off for a peer that trickles.
    const WebTransportSettings& settings = WebTransport::settings();
    // The request's own time-out wins when it is above zero: 30 becomes 30000 ms. Zero or less
    // takes the one from the settings.
    const int timeoutSeconds =
        spec.timeoutSeconds > 0 ? spec.timeoutSeconds : settings.timeoutSeconds;
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutSeconds) * 1000L);
    // libcurl needs both the speed and the time for this cut-off, so one of them at zero leaves it
    // off.
    if (settings.lowSpeedBytesPerSecond > 0 && settings.lowSpeedSeconds > 0) {
      curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, settings.lowSpeedBytesPerSecond);
      curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, static_cast<long>(settings.lowSpeedSeconds));
    }
    // A body announced as too long fails before it is read; one that is not announced is
    // stopped as it passes the limit (OnBody).
    _maxBodyBytes = spec.maxResponseBytes > 0 ? spec.maxResponseBytes : settings.maxResponseBytes;
    // Capped before the cast, since a size_t above curl_off_t's largest value would turn negative.
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(std::min<std::size_t>(
                         _maxBodyBytes, std::numeric_limits<curl_off_t>::max())));
    if (spec.method == "HEAD") {
      curl_easy_setopt(handle, CURLOPT_NOBODY, 1L);
    } else if (spec.method == "POST") {
      curl_easy_setopt(handle, CURLOPT_POST, 1L);
      // With an explicit size the body may contain zero bytes. libcurl does not copy the body set
      // below; it stays valid because _transfer keeps the spec alive.
      curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE,
                       static_cast<curl_off_t>(spec.body.size()));
      curl_easy_setopt(handle, CURLOPT_POSTFIELDS, spec.body.data());
      if (!spec.contentType.empty()) {
        Append("Content-Type: " + spec.contentType);
      }
    } else {
      curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
    }
    for (const auto& [name, value] : spec.headers) {
      Append(name + ": " + value);
    }
    // libcurl uses this list without copying it, so it is freed only in the destructor.
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, _headers);
  }

  ~HttpTransfer() override {
    // Runs however the transfer ends, finished, cancelled or dropped with the pump, so _running
    // does not keep a dead pointer. The owner must therefore outlive this object.
    _owner._running.erase(_transfer.get());
    curl_slist_free_all(_headers);
  }

  void Finish(CURLcode code) override {
    _response.body = std::move(_body);
    // Tested before the other codes, because a body stopped by OnBody reaches here as
    // CURLE_WRITE_ERROR and would otherwise be reported as a processing error.
    if (_bodyTooLong || code == CURLE_FILESIZE_EXCEEDED) {
      curl_easy_getinfo(easy(), CURLINFO_RESPONSE_CODE, &_response.responseCode);
      _response.body.clear();
      _response.result = WebRequestResult::ConnectionError;
      _response.error = "Response body larger than " + std::to_string(_maxBodyBytes) + " bytes";
    } else if (code == CURLE_OK) {
      curl_easy_getinfo(easy(), CURLINFO_RESPONSE_CODE, &_response.responseCode);
      // A status of 400 or more is an error, but the body stays in the response for the caller to
      // read.
      if (_response.responseCode >= 400) {
        _response.result = WebRequestResult::ProtocolError;
        _response.error = _statusLine.empty() ? "HTTP/1.1 " + std::to_string(_response.responseCode)
                                              : _statusLine;
      } else {
        _response.result = WebRequestResult::Success;
      }
    } else if (code == CURLE_WRITE_ERROR) {
      _response.result = WebRequestResult::DataProcessingError;
      _response.error = "Failed to receive data";
    } else {
      curl_easy_getinfo(easy(), CURLINFO_RESPONSE_CODE, &_response.responseCode);
      _response.result = WebRequestResult::ConnectionError;
      _response.error = NetworkErrorText(code, _errorBuffer);
    }
    // Completion handlers may start new requests; this object is gone by then only after return.
    std::shared_ptr<WebTransfer> transfer = _transfer;
    transfer->Complete(std::move(_response));
  }

 private:
  void Append(const std::string& line) { _headers = curl_slist_append(_headers, line.c_str()); }

  static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
    auto& transfer = *static_cast<HttpTransfer*>(self);
    detail::AddResponseHeaderLine(std::string_view(data, size * count),
                                           transfer._response.headers, transfer._statusLine);
    // Any other count than the one given would make libcurl end the transfer.
    return size * count;
  }

  static size_t OnBody(char* data, size_t size, size_t count, void* self) {
    auto& transfer = *static_cast<HttpTransfer*>(self);
    const std::size_t length = size * count;
    // Compares with the room left, which cannot overflow as a sum could: with a limit of 100 and
    // 90 held, a piece of 20 is more than 10 and stops the transfer. The body never grows past the
    // limit, so the subtraction stays at zero or above.
    if (length > transfer._maxBodyBytes - transfer._body.size()) {
      transfer._bodyTooLong = true;
      return 0;  // ends the transfer
    }
    transfer._body.insert(transfer._body.end(), data, data + length);
    return length;
  }

  CurlWebTransport& _owner;
  std::shared_ptr<WebTransfer> _transfer;
  curl_slist* _headers = nullptr;
  char _errorBuffer[CURL_ERROR_SIZE] = {};
  std::string _statusLine;
  WebResponse _response;
  Bytes _body;
  std::size_t _maxBodyBytes = 0;
  bool _bodyTooLong = false;
};

CurlWebTransport::CurlWebTransport() = default;

CurlWebTransport::~CurlWebTransport() {
  // Copy: removing a transfer erases it from _running.
  const auto running = _running;
  for (const auto& [transfer, http] : running) {
    // Dropped transfers get no Finish, so their WebTransfers are not completed from here.
    detail::CurlPump::Instance().Remove(*http);
  }
}

void CurlWebTransport::Start(std::shared_ptr<WebTransfer> transfer) {
  // Taken before the pointer is moved away. The entry is made only after Add succeeds; if Add
  // throws, the map stays without one.
  const WebTransfer* key = transfer.get();
  auto http = std::make_unique<HttpTransfer>(*this, std::move(transfer));
  HttpTransfer* raw = http.get();
  detail::CurlPump::Instance().Add(std::move(http));
  _running[key] = raw;
}

void CurlWebTransport::Cancel(const WebTransfer& transfer) {
  const auto it = _running.find(&transfer);
  if (it != _running.end()) {
    // Destroys the HttpTransfer, whose destructor erases this entry, so the iterator is dead
    // afterwards. When called from a completion handler for a transfer that just ended, the pump
    // no longer has it and nothing happens.
    detail::CurlPump::Instance().Remove(*it->second);
  }
}

// The pump is shared, so this also advances transfers that other users added to it.
void CurlWebTransport::Poll() { detail::CurlPump::Instance().Poll(); }

}  // namespace engine
