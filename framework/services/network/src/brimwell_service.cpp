/*
 * Builds the settings of a SOAP service from two host names and sends one feedback comment there
 * through a request runner, answering whether it was accepted.
 */
#include "framework/services/network/brimwell_service.h"

#include "framework/services/network/add_comments_request_runner.h"

namespace Zarn::Wsdl {

BrimwellServiceSettings BrimwellServiceSettings::ForHosts(std::string_view serviceHost,
                                                          std::string_view webHost) {
  BrimwellServiceSettings settings;
  settings.endpoint = Brimwell::Models::ServiceConstants::Url(serviceHost);
  settings.serviceNamespace = Brimwell::Models::XmlConstants::ServiceNamespace(webHost);
  return settings;
}

engine::Task<bool> BrimwellService::AddCommentsAsync(BrimwellServiceSettings settings,
                                                     std::string mail, std::string subject,
                                                     std::string htmlBody, BrimwellFileInfo info) {
  Brimwell::AddCommentsRequestRunner runner(std::move(settings));
  engine::Task<bool> run =
      runner.Run(std::move(mail), std::move(subject), std::move(htmlBody), std::move(info));
  // The runner is a local of this coroutine, so the wait has to happen here: returning its task
  // directly would destroy the runner while the request may still be under way.
  const bool accepted = co_await run;
  co_return accepted;
}

}  // namespace Zarn::Wsdl
