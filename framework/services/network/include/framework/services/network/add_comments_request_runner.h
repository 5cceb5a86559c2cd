#pragma once

#include <string>
#include <string_view>

#include "engine/runtime/task.h"
#include "framework/services/network/brimwell_models.h"
#include "framework/services/network/brimwell_service.h"

namespace Zarn::Brimwell {

// Builds and posts one SOAP 1.1 addComments request. The request and the reply carry the
// user's address, message and files, so neither is logged: only the endpoint, the request id
// (the attached file's id), the byte count and the outcome.
class AddCommentsRequestRunner {
 public:
  explicit AddCommentsRequestRunner(Wsdl::BrimwellServiceSettings settings)
      : _settings(std::move(settings)) {}

  // True when the service answered with a SOAP response whose result is "true" and no fault;
  // false for a network error, a time-out, an HTTP error status or any other reply. A failure
  // while building or posting fails the task.
  engine::Task<bool> Run(std::string mail, std::string subject, std::string htmlBody,
                         Wsdl::BrimwellFileInfo info);

  // The request: one file with a new random id, a new incident, application code 0.
  Models::Envelope BuildEnvelope(const std::string& mail, const std::string& subject,
                                 const std::string& htmlBody,
                                 const Wsdl::BrimwellFileInfo& info) const;
  // The request document as text.
  std::string BuildBody(const std::string& mail, const std::string& subject,
                        const std::string& htmlBody, const Wsdl::BrimwellFileInfo& info) const;
  // The document of an envelope: UTF-8 declaration, the soap, xsi and xsd prefixes on the root,
  // the service namespace as the default namespace of addComments; text escaped as XML.
  std::string SerializeToXml(const Models::Envelope& envelope) const;

  const Wsdl::BrimwellServiceSettings& settings() const { return _settings; }

 private:
  Wsdl::BrimwellServiceSettings _settings;
};

// Whether a reply body is the service's acceptance: a SOAP 1.1 envelope whose body holds no
// fault and one response element whose result element's text is exactly "true". Never throws.
bool IsAcceptedReply(std::string_view reply);

}  // namespace Zarn::Brimwell
