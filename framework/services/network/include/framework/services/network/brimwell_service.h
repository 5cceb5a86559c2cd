#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/runtime/task.h"

namespace Zarn::Wsdl {

// Where the support web service is and how long a send may take: settings of the deployment.
struct BrimwellServiceSettings {
  static constexpr std::int32_t kDefaultTimeoutSeconds = 30;
  // The service's answer is a few hundred bytes.
  static constexpr std::size_t kDefaultMaxReplyBytes = 64 * 1024;

  // The https address of the addComments endpoint.
  std::string endpoint;
  // The service's XML namespace, also the start of the SOAPAction header.
  std::string serviceNamespace;
  // A stalled service answers false after this many seconds.
  std::int32_t timeoutSeconds = kDefaultTimeoutSeconds;
  // A longer reply ends the send as a failed transfer: false.
  std::size_t maxReplyBytes = kDefaultMaxReplyBytes;

  // The endpoint on `serviceHost` and the namespace on `webHost`.
  static BrimwellServiceSettings ForHosts(std::string_view serviceHost, std::string_view webHost);
};

// The file attached to a support request.
class BrimwellFileInfo {
 public:
  BrimwellFileInfo(std::string name, std::string ext, std::vector<std::uint8_t> bytes)
      : _name(std::move(name)), _ext(std::move(ext)), _bytes(std::move(bytes)) {}

  // Without extension.
  const std::string& name() const { return _name; }
  // With its leading dot; empty when there is none.
  const std::string& ext() const { return _ext; }
  const std::vector<std::uint8_t>& bytes() const { return _bytes; }

 private:
  std::string _name;
  std::string _ext;
  std::vector<std::uint8_t> _bytes;
};

// An in-memory text writer whose encoding is UTF-8, so that a declaration written through it
// names "utf-8".
class StringWriterUtf8 {
 public:
  static constexpr std::string_view encoding = "utf-8";

  void Write(std::string_view text) { _text.append(text); }
  const std::string& str() const { return _text; }

 private:
  std::string _text;
};

class BrimwellService {
 public:
  // Opens a support incident with the message and the file; true when the service accepted it.
  static engine::Task<bool> AddCommentsAsync(BrimwellServiceSettings settings, std::string mail,
                                             std::string subject, std::string htmlBody,
                                             BrimwellFileInfo info);
};

}  // namespace Zarn::Wsdl
