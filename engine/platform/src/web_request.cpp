/*
 * Puts a move-only request handle over a shared WebTransfer that holds the spec, the response and
 * the operation. A request is made by Head, Get or Post, adjusted, and sent once; SendWebRequest
 * fills in the defaults and gives the transfer to the current transport. Complete stores the
 * response and then finishes the operation, which wakes awaiters and calls Completed. The
 * accessors read through the transfer, so they must not be used after Dispose or after the request
 * was moved from.
 */
#include "engine/platform/web_request.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "engine/runtime/task_completion_source.h"
#include "text_decoding.h"

namespace engine {

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  // The sizes are compared first because std::equal takes its length from a alone and would read
  // past a shorter b.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// Accepts the characters HTTP allows in a header name. Blanks, colons and line breaks are not
// among them, so a name cannot end early or open another line.
bool IsToken(std::string_view name) {
  if (name.empty()) {
    return false;
  }
  return std::all_of(name.begin(), name.end(), [](unsigned char c) {
    return std::isalnum(c) ||
           std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
  });
}

}  // namespace

WebRequestAsyncOperation::WebRequestAsyncOperation() = default;

// Sets _done before anyone is told, and works from local copies of the completion and the event,
// because the members may be gone once the first of them has run.
void WebRequestAsyncOperation::Finish() {
  _done = true;
  // The task first: a handler of Completed may dispose the request, and the operation with it.
  TaskCompletionSource<void> completion = _completion;
  const Event<WebRequestAsyncOperation&> completed = Completed;
  completion.TrySetResult();
  completed.Invoke(*this);
}

WebTransfer::WebTransfer(WebRequestSpec spec)
    : _spec(std::move(spec)), _operation(std::make_unique<WebRequestAsyncOperation>()) {}

WebTransfer::~WebTransfer() = default;

// The first response wins and later ones are ignored. It is stored before Finish so that awaiters
// and handlers find it in place.
void WebTransfer::Complete(WebResponse response) {
  if (isDone()) {
    return;
  }
  _response = std::move(response);
  // A finished request must not still read as running, so a response that never got a result
  // counts as a processing error.
  if (_response.result == WebRequestResult::InProgress) {
    _response.result = WebRequestResult::DataProcessingError;
  }
  _operation->Finish();
}

// The reference points into the transfer, so it lasts no longer than the transfer does.
const Bytes& DownloadHandler::data() const { return _transfer->response().body; }

// Decodes the body anew on every call; keep the result if it is needed more than once.
std::string DownloadHandler::text() const {
  return detail::DecodeTextWithByteOrderMark(_transfer->response().body);
}

WebRequest::WebRequest(WebRequestSpec spec)
    : _transfer(std::make_shared<WebTransfer>(std::move(spec))) {}

WebRequest WebRequest::Head(std::string url) {
  return WebRequest(WebRequestSpec{"HEAD", std::move(url), {}, {}, {}});
}

WebRequest WebRequest::Get(std::string url) {
  return WebRequest(WebRequestSpec{"GET", std::move(url), {}, {}, {}});
}

WebRequest WebRequest::Post(std::string url, Bytes body, std::string contentType) {
  if (contentType.find_first_of("\r\n") != std::string::npos) {
    throw std::invalid_argument("a content type cannot hold a line break");
  }
  return WebRequest(
      WebRequestSpec{"POST", std::move(url), {}, std::move(body), std::move(contentType)});
}

// The source keeps its _sent flag, but with no transfer left its Dispose does nothing.
WebRequest::WebRequest(WebRequest&& other) noexcept
    : _transfer(std::move(other._transfer)), _sent(other._sent) {}

// The request held so far is disposed first, which cancels it if it is still running. Without the
// self test, that would throw away the very transfer being assigned.
WebRequest& WebRequest::operator=(WebRequest&& other) noexcept {
  if (this != &other) {
    Dispose();
    _transfer = std::move(other._transfer);
    _sent = other._sent;
  }
  return *this;
}

WebRequest::~WebRequest() { Dispose(); }

// Only a request that was sent and has not finished needs cancelling. Resetting the pointer makes
// a second call do nothing.
void WebRequest::Dispose() {
  if (_transfer && _sent && !_transfer->isDone()) {
    WebTransport::CancelOnCurrent(*_transfer);
  }
  _transfer.reset();
}

const std::string& WebRequest::url() const { return _transfer->spec().url; }
const std::string& WebRequest::method() const { return _transfer->spec().method; }
int WebRequest::timeout() const { return _transfer->spec().timeoutSeconds; }

// Negative values become 0, which SendWebRequest takes as "use the default".
void WebRequest::SetTimeout(int seconds) {
  _transfer->mutableSpec().timeoutSeconds = std::max(0, seconds);
}

std::size_t WebRequest::maxResponseBytes() const { return _transfer->spec().maxResponseBytes; }

void WebRequest::SetMaxResponseBytes(std::size_t bytes) {
  _transfer->mutableSpec().maxResponseBytes = bytes;
}

void WebRequest::SetRequestHeader(std::string_view name, std::string_view value) {
  if (!IsToken(name) || value.find_first_of("\r\n") != std::string_view::npos) {
    throw std::invalid_argument("not a valid request header");
  }
  HeaderList& headers = _transfer->mutableSpec().headers;
  // Names match in any case, and the first spelling and position stay: setting "accept" after
  // "Accept" only changes the value.
  for (auto& [existingName, existingValue] : headers) {
    if (EqualsIgnoringCase(existingName, name)) {
      existingValue = std::string(value);
      return;
    }
  }
  headers.emplace_back(std::string(name), std::string(value));
}

WebRequestAsyncOperation& WebRequest::SendWebRequest() {
  if (_sent) {
    throw std::logic_error("a web request can be sent only once");
  }
  // Set before Start, so a request whose start throws cannot be sent again, and Dispose still
  // cancels it.
  _sent = true;
  WebRequestSpec& spec = _transfer->mutableSpec();
  const WebTransportSettings& defaults = WebTransport::settings();
  // Zero stands for unset here and in the size limit, so neither can be used to ask for no limit
  // when the defaults have one.
  if (spec.timeoutSeconds == 0) spec.timeoutSeconds = defaults.timeoutSeconds;
  if (spec.maxResponseBytes == 0) spec.maxResponseBytes = defaults.maxResponseBytes;
  WebTransport::Current().Start(_transfer);
  return _transfer->operation();
}

bool WebRequest::isDone() const { return _transfer->isDone(); }
WebRequestResult WebRequest::result() const { return _transfer->response().result; }
long WebRequest::responseCode() const { return _transfer->response().responseCode; }
const std::string& WebRequest::error() const { return _transfer->response().error; }

// Repeated names become one entry with the first spelling and position but the last value: "Vary:
// a" then "vary: b" gives "Vary" with "b". Values are not joined.
HeaderList WebRequest::GetResponseHeaders() const {
  HeaderList merged;
  for (const auto& header : _transfer->response().headers) {
    auto existing = std::find_if(merged.begin(), merged.end(), [&](const auto& entry) {
      return EqualsIgnoringCase(entry.first, header.first);
    });
    if (existing != merged.end()) {
      existing->second = header.second;
    } else {
      merged.push_back(header);
    }
  }
  return merged;
}

// Runs to the end so that the last value wins, as in the merged list. An empty optional means the
// header is absent, not that it is empty.
std::optional<std::string> WebRequest::GetResponseHeader(std::string_view name) const {
  std::optional<std::string> found;
  for (const auto& [headerName, value] : _transfer->response().headers) {
    if (EqualsIgnoringCase(headerName, name)) {
      found = value;
    }
  }
  return found;
}

}  // namespace engine
