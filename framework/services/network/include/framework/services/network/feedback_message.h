#pragma once

#include <string>

namespace Zarn::Users::UserSaves {

// A device description for feedback.
class FeedbackMessage {
 public:
  // Fills systemVersion, deviceName and deviceModel from the device information.
  FeedbackMessage(std::string address, std::string subjectLine, std::string text,
                  std::string appVersion, std::string analyticsUser);

  // "os: …", "device: <name>, <model>", "v: …", "analytics: …", each ended by a line feed and
  // a carriage return.
  std::string FormatComment() const;

  std::string email;
  std::string subject;
  std::string message;
  std::string version;
  std::string systemVersion;
  std::string deviceName;
  std::string deviceModel;
  std::string analyticsId;
};

}  // namespace Zarn::Users::UserSaves
