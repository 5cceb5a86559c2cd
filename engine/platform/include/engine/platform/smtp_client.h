#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/file.h"
#include "engine/runtime/task.h"

namespace engine {

// How to reach the mail server. The password is a secret of the deployment: it is read from the
// settings file at run time, kept only in memory, and never logged or put in an error message.
struct SmtpSettings {
  std::string host;
  int port = 587;
  std::string username;
  std::string password;
  // True: TLS from the first byte (smtps, usually port 465). False: the session must be upgraded
  // with STARTTLS before anything else is sent; a server that cannot is refused.
  bool implicitTls = false;

  // Reads {"host", "port", "username", "password", "implicitTls"} from a JSON file. Throws
  // FileError or std::runtime_error (naming the file, never its content).
  static SmtpSettings Load(const std::filesystem::path& path);
};

struct MailAttachment {
  std::string fileName;
  Bytes content;
  std::string contentType = "application/octet-stream";
};

struct MailMessage {
  std::string from;
  std::vector<std::string> to;
  std::vector<std::string> replyTo;
  std::string subject;
  std::string body;  // UTF-8 plain text
  std::optional<MailAttachment> attachment;
};

// Sends mail over SMTP with TLS through libcurl, advanced by the platform pump on the main thread.
// The task completes on the main thread; it faults with std::runtime_error when the server
// cannot be reached, refuses TLS, the login or the mail, and with std::invalid_argument for an
// address that is not one.
class SmtpClient {
 public:
  explicit SmtpClient(SmtpSettings settings) : _settings(std::move(settings)) {}
  Task<void> SendAsync(MailMessage message);
  // Mail sends advance with the platform pump; this advances them too (tests, tools).
  static void Poll();

 private:
  SmtpSettings _settings;
};

}  // namespace engine
