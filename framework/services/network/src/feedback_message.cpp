/*
 * Holds one feedback message with the details of the device it was written on, and formats those
 * details as a comment.
 */
#include "framework/services/network/feedback_message.h"

#include <utility>

#include "engine/platform/device_info.h"

namespace Zarn::Users::UserSaves {

// The system version, device name and model are read at construction, so the comment describes the
// device as it was then.
FeedbackMessage::FeedbackMessage(std::string address, std::string subjectLine, std::string text,
                                 std::string appVersion, std::string analyticsUser)
    : email(std::move(address)),
      subject(std::move(subjectLine)),
      message(std::move(text)),
      version(std::move(appVersion)),
      systemVersion(engine::DeviceInfo::operatingSystem()),
      deviceName(engine::DeviceInfo::name()),
      deviceModel(engine::DeviceInfo::model()),
      analyticsId(std::move(analyticsUser)) {}

// Every line keeps its label even when the value is empty, and the last one ends with a line end
// too: "v: 1.2\n\ranalytics: id\n\r".
std::string FeedbackMessage::FormatComment() const {
  constexpr const char* kLineEnd = "\n\r";
  return "os: " + systemVersion + kLineEnd + "device: " + deviceName + ", " + deviceModel +
         kLineEnd + "v: " + version + kLineEnd + "analytics: " + analyticsId + kLineEnd;
}

}  // namespace Zarn::Users::UserSaves
