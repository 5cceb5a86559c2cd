/*
 * Sends mail through libcurl and reports the outcome as a task. SendAsync wraps the message in a
 * transfer, whose constructor checks the addresses and sets up connection, envelope, headers and
 * MIME parts, and hands it to the shared CurlPump. The transfer's Finish then settles the task
 * from the libcurl result code. The transfer owns the lists and buffers libcurl points to, so it
 * has to outlive the work on its handle. Load fills the connection settings from a JSON file.
 */
#include "engine/platform/smtp_client.h"

#include <algorithm>
#include <ctime>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "curl_pump.h"
#include "engine/runtime/task_completion_source.h"

namespace engine {

namespace {

const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Packs three bytes into a 24-bit number and cuts it into four 6-bit indexes: "Man" gives "TWFu".
// One byte left over gives two characters and "==", two give three characters and "="; empty text
// gives an empty string.
std::string Base64(std::string_view text) {
  std::string out;
  std::size_t i = 0;
  // Written as i + 2 < size because size() - 2 would wrap around for texts shorter than two bytes.
  for (; i + 2 < text.size(); i += 3) {
    const unsigned n = static_cast<unsigned char>(text[i]) << 16 |
                       static_cast<unsigned char>(text[i + 1]) << 8 |
                       static_cast<unsigned char>(text[i + 2]);
    out += {kBase64[n >> 18], kBase64[(n >> 12) & 63], kBase64[(n >> 6) & 63], kBase64[n & 63]};
  }
  if (i + 1 == text.size()) {
    const unsigned n = static_cast<unsigned char>(text[i]) << 16;
    out += {kBase64[n >> 18], kBase64[(n >> 12) & 63], '=', '='};
  } else if (i + 2 == text.size()) {
    const unsigned n =
        static_cast<unsigned char>(text[i]) << 16 | static_cast<unsigned char>(text[i + 1]) << 8;
    out += {kBase64[n >> 18], kBase64[(n >> 12) & 63], kBase64[(n >> 6) & 63], '='};
  }
  return out;
}

// An address goes into the SMTP envelope and the header block, so it may not hold anything
// that would end a line or an address list.
const std::string& CheckedAddress(const std::string& address) {
  const bool valid = address.find('@') != std::string::npos &&
                     address.find_first_of("\r\n<>,;\" ") == std::string::npos;
  if (!valid) {
    throw std::invalid_argument("not a mail address");
  }
  return address;
}

// Header text: line breaks become spaces; non-ASCII text is sent as a UTF-8 encoded word.
std::string HeaderText(std::string text) {
  // Line breaks go before the ASCII test, so plain text, which is returned as it is, cannot start
  // a header line of its own.
  std::replace_if(
      text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  const bool ascii = std::all_of(text.begin(), text.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  // A subject of "é" (bytes C3 A9) becomes "=?UTF-8?B?w6k=?=".
  return ascii ? text : "=?UTF-8?B?" + Base64(text) + "?=";
}

// Drops characters that could end the quoted name, form a path or cut the C string short.
// "a/b.txt" becomes "ab.txt", and a name with nothing left becomes "attachment".
std::string SafeFileName(std::string name) {
  std::erase_if(name, [](char c) {
    return c == '"' || c == '\\' || c == '/' || c == '\r' || c == '\n' || c == '\0';
  });
  return name.empty() ? "attachment" : name;
}

// The zone is the fixed text "+0000", so the time has to come from gmtime_r and not from local
// time.
std::string DateHeader() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[64];
  std::strftime(text, sizeof text, "Date: %a, %d %b %Y %H:%M:%S +0000", &utc);
  return text;
}

// One mail on its way. libcurl keeps bare pointers to the recipient list, the header list, the
// MIME tree and the error buffer, so they are members and go only with the transfer.
class SmtpTransfer final : public detail::CurlTransfer {
 public:
  SmtpTransfer(const SmtpSettings& settings, MailMessage message, TaskCompletionSource<void> done)
      : _message(std::move(message)), _done(std::move(done)) {
    // Everything is checked before anything is allocated: a throwing constructor runs no
    // destructor body.
    CheckedAddress(_message.from);
    if (_message.to.empty()) {
      throw std::invalid_argument("a mail needs a recipient");
    }
    for (const std::string& address : _message.to) {
      CheckedAddress(address);
    }
    for (const std::string& address : _message.replyTo) {
      CheckedAddress(address);
    }
    CURL* handle = easy();
    const std::string scheme = settings.implicitTls ? "smtps://" : "smtp://";
    _url = scheme + settings.host + ":" + std::to_string(settings.port);
    curl_easy_setopt(handle, CURLOPT_URL, _url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // Makes TLS a requirement: if the server offers no upgrade the transfer fails, and the
    // password is not sent in the clear.
    curl_easy_setopt(handle, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 makes libcurl compare the certificate's name with the host.
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps libcurl from using signals for its timeouts, which does not go well with several
    // threads.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, 30L);
    // Covers the whole transfer, including up to 30 seconds of connecting, so a large attachment
    // has to fit into it too.
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, 120L);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, _errorBuffer);
    curl_easy_setopt(handle, CURLOPT_USERNAME, settings.username.c_str());
    curl_easy_setopt(handle, CURLOPT_PASSWORD, settings.password.c_str());

    _mailFrom = "<" + _message.from + ">";
    curl_easy_setopt(handle, CURLOPT_MAIL_FROM, _mailFrom.c_str());
    std::string toHeader = "To: ";
    // One pass fills both the envelope, which decides who receives the mail, and the "To:" header,
    // which is only text for the reader.
    for (const std::string& to : _message.to) {
      _recipients = curl_slist_append(_recipients, ("<" + to + ">").c_str());
      // 4 is the length of "To: ", so the comma appears from the second address on. The 10 for
      // "Reply-To: " works the same way.
      toHeader += (toHeader.size() > 4 ? ", " : "") + to;
    }
    curl_easy_setopt(handle, CURLOPT_MAIL_RCPT, _recipients);

    AddHeader(DateHeader());
    AddHeader("From: " + _message.from);
    AddHeader(toHeader);
    if (!_message.replyTo.empty()) {
      std::string replyTo = "Reply-To: ";
      for (const std::string& address : _message.replyTo) {
        replyTo += (replyTo.size() > 10 ? ", " : "") + address;
      }
      AddHeader(replyTo);
    }
    AddHeader("Subject: " + HeaderText(_message.subject));
    // Set after the last AddHeader, because the first append turns the null list into a real one
    // and libcurl would otherwise be given null.
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, _headers);

    _mime = curl_mime_init(handle);
    curl_mimepart* text = curl_mime_addpart(_mime);
    // curl_mime_data copies the bytes. The explicit size keeps it from stopping at a zero byte,
    // which matters for the binary attachment as well.
    curl_mime_data(text, _message.body.data(), _message.body.size());
    curl_mime_type(text, "text/plain; charset=utf-8");
    curl_mime_encoder(text, "quoted-printable");
    if (_message.attachment) {
      const MailAttachment& attachment = *_message.attachment;
      curl_mimepart* part = curl_mime_addpart(_mime);
      curl_mime_data(part, reinterpret_cast<const char*>(attachment.content.data()),
                     attachment.content.size());
      curl_mime_filename(part, SafeFileName(attachment.fileName).c_str());
      // The type ends up in a header line of the part, so one with a line break is replaced by the
      // general binary type.
      curl_mime_type(part, attachment.contentType.find_first_of("\r\n") == std::string::npos
                               ? attachment.contentType.c_str()
                               : "application/octet-stream");
      curl_mime_encoder(part, "base64");
    }
    curl_easy_setopt(handle, CURLOPT_MIMEPOST, _mime);
  }

  ~SmtpTransfer() override {
    // The parts are detached from the handle before they go; the base releases the handle.
    curl_easy_setopt(easy(), CURLOPT_MIMEPOST, nullptr);
    curl_mime_free(_mime);
    curl_slist_free_all(_headers);
    curl_slist_free_all(_recipients);
  }

  // Prefers the error buffer, which describes this particular failure, and falls back to the
  // generic text for the code when libcurl wrote nothing there.
  void Finish(CURLcode code) override {
    if (code == CURLE_OK) {
      _done.TrySetResult();
      return;
    }
    // libcurl's texts name the step that failed; they hold neither the password nor the mail.
    const std::string detail = _errorBuffer[0] != '\0' ? _errorBuffer : curl_easy_strerror(code);
    _done.TrySetException(
        std::make_exception_ptr(std::runtime_error("SMTP send failed: " + detail)));
  }

 private:
  // curl_slist_append copies the line, so temporary strings may be passed in.
  void AddHeader(const std::string& line) { _headers = curl_slist_append(_headers, line.c_str()); }

  MailMessage _message;
  TaskCompletionSource<void> _done;
  std::string _url;
  std::string _mailFrom;
  curl_slist* _recipients = nullptr;
  curl_slist* _headers = nullptr;
  curl_mime* _mime = nullptr;
  // Starts zeroed so that Finish can tell an unwritten buffer from a message. libcurl holds its
  // address, so the transfer must not move once constructed.
  char _errorBuffer[CURL_ERROR_SIZE] = {};
};

}  // namespace

// Only "host" is required. Content that cannot be used ends in one error naming just the path, so
// no value from the file, such as the password, gets into the message; errors from reading the
// file pass through.
SmtpSettings SmtpSettings::Load(const std::filesystem::path& path) {
  const std::string text = File::ReadAllText(path);
  // With exceptions turned off, bad syntax yields a discarded value, which the object test below
  // refuses together with arrays and plain values.
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  auto fail = [&] { return std::runtime_error("SMTP settings are not valid: " + path.string()); };
  if (!json.is_object()) {
    throw fail();
  }
  SmtpSettings settings;
  try {
    settings.host = json.at("host").get<std::string>();
    settings.port = json.value("port", 587);
    settings.username = json.value("username", std::string());
    settings.password = json.value("password", std::string());
    // Read after the port, because its default depends on it: port 465 means implicit TLS, another
    // port such as 587 does not.
    settings.implicitTls = json.value("implicitTls", settings.port == 465);
  } catch (const nlohmann::json::exception&) {
    throw fail();
  }
  // The host is pasted into the URL, so characters that would shift its parts are refused:
  // "mail.example.org:25" fails on the colon.
  if (settings.host.empty() || settings.host.find_first_of("/:@ \r\n") != std::string::npos ||
      settings.port <= 0 || settings.port > 65535) {
    throw fail();
  }
  return settings;
}

// An exception from building or adding the transfer, such as one for a refused address, ends up in
// the task and not with the caller. The completion source is copied into the transfer because the
// handler here still needs it.
Task<void> SmtpClient::SendAsync(MailMessage message) {
  TaskCompletionSource<void> done;
  Task<void> task = done.GetTask();
  try {
    detail::CurlPump::Instance().Add(
        std::make_unique<SmtpTransfer>(_settings, std::move(message), done));
  } catch (...) {
    done.TrySetException(std::current_exception());
  }
  return task;
}

void SmtpClient::Poll() { detail::CurlPump::Instance().Poll(); }

}  // namespace engine
