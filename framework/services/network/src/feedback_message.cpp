#include "framework/services/network/feedback_message.h"

#include <utility>

#include "engine/platform/device_info.h"

namespace Zarn::Users::UserSaves {

FeedbackMessage::FeedbackMessage(std::string email_, std::string subject_, std::string message_,
                                 std::string version_, std::string analyticsId_)
    : email(std::move(email_)),
      subject(std::move(subject_)),
      message(std::move(message_)),
      version(std::move(version_)),
      systemVersion(engine::DeviceInfo::operatingSystem()),
      deviceName(engine::DeviceInfo::name()),
      deviceModel(engine::DeviceInfo::model()),
      analyticsId(std::move(analyticsId_)) {}

std::string FeedbackMessage::FormatComment() const {
  constexpr const char* kLineEnd = "\n\r";
  return "os: " + systemVersion + kLineEnd + "device: " + deviceName + ", " + deviceModel +
         kLineEnd + "v: " + version + kLineEnd + "analytics: " + analyticsId + kLineEnd;
}

}  // namespace Zarn::Users::UserSaves
