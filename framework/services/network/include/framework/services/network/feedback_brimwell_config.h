#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/services/network/brimwell_service.h"
#include "framework/services/network/feedback_args.h"

namespace Zarn::Brimwell {

// Sends feedback through the maker's support web service: the message is rendered into an HTML
// template and posted with the dump as a new support incident. The sender the game uses.
class FeedbackBrimwellConfig final : public Users::UserSaves::FeedbackConfigBase {
 public:
  explicit FeedbackBrimwellConfig(std::string name = "FeedbackBrimwellConfig")
      : Users::UserSaves::FeedbackConfigBase(std::move(name)) {}

  void SetAppName(std::string appName) { _appName = std::move(appName); }
  void SetSubjectFormat(std::string format) { _subjectFormat = std::move(format); }
  void SetHtmlTitleVar(std::string var) { _htmlTitleVar = std::move(var); }
  void SetContentVar(std::string var) { _contentVar = std::move(var); }
  void SetCommentVar(std::string var) { _commentVar = std::move(var); }
  // The HTML template's text; a send without one fails.
  void SetHtmlFormat(std::optional<std::string> html) { _htmlFormat = std::move(html); }
  void SetService(Wsdl::BrimwellServiceSettings service) { _service = std::move(service); }

  // True when the service accepted the feedback; a failure while building or posting the
  // request fails the task.
  engine::Task<bool> Send(Users::UserSaves::FeedbackArgs args) override;

  // The HTML the service receives. The application name, the message and the comment are
  // escaped as HTML text first; the message's line ends then become "<p/>" (a carriage return
  // before a line feed stays) and the comment's become the two characters \n and \r.
  std::string RenderHtml(const Users::UserSaves::FeedbackArgs& args) const;
  // `_subjectFormat` with {0} the application name and {1} the subject.
  std::string FormatSubject(const Users::UserSaves::FeedbackArgs& args) const;
  // The dump's name split into name and extension.
  static Wsdl::BrimwellFileInfo FileInfoOf(const Users::UserSaves::FeedbackArgs& args);

 private:
  std::string _appName;
  std::string _subjectFormat = "[{0}] {1}";
  std::string _htmlTitleVar = "$title";
  std::string _contentVar = "$container";
  std::string _commentVar = "$comment";
  std::optional<std::string> _htmlFormat;
  Wsdl::BrimwellServiceSettings _service;
};

}  // namespace Zarn::Brimwell
