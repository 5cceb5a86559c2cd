#pragma once

#include <filesystem>
#include <string>

#include "framework/services/network/feedback_args.h"

namespace Zarn::Users::UserSaves {

// Sends feedback as an e-mail with the dump attached. The mail server, its port and the sending
// account's password come from the deployment's SMTP settings file, read at each send and never
// logged. Nothing in the game selects this sender.
class FeedbackSmtpConfig final : public FeedbackConfigBase {
 public:
  explicit FeedbackSmtpConfig(std::string name = "FeedbackSmtpConfig")
      : FeedbackConfigBase(std::move(name)) {}

  // The sending account and sender address.
  void SetFromAddress(std::string address) { _fromAddress = std::move(address); }
  void SetToAddress(std::string address) { _toAddress = std::move(address); }
  // A JSON file {"host", "port", "password", "implicitTls"}; see engine::SmtpSettings.
  void SetSmtpSettingsFile(std::filesystem::path path) { _smtpSettingsFile = std::move(path); }

  // True once the server took the mail; any failure is logged and answers false. The user's
  // address, when given, becomes the reply-to address; the comment is not sent.
  engine::Task<bool> Send(FeedbackArgs args) override;

 private:
  std::string _fromAddress;
  std::string _toAddress;
  std::filesystem::path _smtpSettingsFile;
};

}  // namespace Zarn::Users::UserSaves
