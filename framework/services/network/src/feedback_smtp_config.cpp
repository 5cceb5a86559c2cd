#include "framework/services/network/feedback_smtp_config.h"

#include <exception>

#include "engine/log/log.h"
#include "engine/platform/smtp_client.h"

namespace Zarn::Users::UserSaves {

engine::Task<bool> FeedbackSmtpConfig::Send(FeedbackArgs args) {
  // Everything this send needs is taken now: the asset may change while the mail travels.
  const std::string fromAddress = _fromAddress;
  const std::string toAddress = _toAddress;
  const std::filesystem::path settingsFile = _smtpSettingsFile;
  std::exception_ptr failure;
  try {
    // Server, port and password are the deployment's; the account is the sender address.
    engine::SmtpSettings settings = engine::SmtpSettings::Load(settingsFile);
    settings.username = fromAddress;

    engine::MailMessage message;
    message.from = fromAddress;
    message.to = {toAddress};
    if (!args.mail().empty()) {
      message.replyTo.push_back(args.mail());
    }
    message.subject = args.subject();
    message.body = args.body();
    message.attachment =
        engine::MailAttachment{args.attachment().dumpName, args.attachment().dumpFile};

    engine::SmtpClient client(std::move(settings));
    engine::Task<void> sending = client.SendAsync(std::move(message));
    co_await sending;
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    engine::Log::Exception(failure);
    co_return false;
  }
  co_return true;
}

}  // namespace Zarn::Users::UserSaves
