#include "framework/services/network/feedback_message.h"

#include <utility>

#include "engine/platform/device_info.h"

namespace Zarn::Users::UserSaves {

FeedbackMessage::FeedbackMessage(std::string _email, std::string _subject, std::string _message,
                                 std::string _version, std::string _analyticsId)
    : email(std::move(_email)),
      subject(std::move(_subject)),
      message(std::move(_message)),
      version(std::move(_version)),
      systemVersion(engine::DeviceInfo::operatingSystem()),
      deviceName(engine::DeviceInfo::name()),
      deviceModel(engine::DeviceInfo::model()),
      analyticsId(std::move(_analyticsId)) {}

std::string FeedbackMessage::FormatComment() const {
  constexpr const char* kLineEnd = "\n\r";
  return "os: " + systemVersion + kLineEnd + "device: " + deviceName + ", " + deviceModel +
         kLineEnd + "v: " + version + kLineEnd + "analytics: " + analyticsId + kLineEnd;
}

}  // namespace Zarn::Users::UserSaves
