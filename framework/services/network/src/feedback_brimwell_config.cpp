/*
 * Turns the user's feedback into a subject, an HTML page and an attachment description, and sends
 * them through the Brimwell service. All three are prepared before the request starts, so a
 * missing template or a bad subject format ends the send with nothing transmitted.
 */
#include "framework/services/network/feedback_brimwell_config.h"

#include <stdexcept>

#include "engine/text/composite_format.h"
#include "text_replace.h"

namespace Zarn::Brimwell {

using detail::EscapeHtml;
using detail::ReplaceAll;

std::string FeedbackBrimwellConfig::FormatSubject(
    const Users::UserSaves::FeedbackArgs& args) const {
  return engine::CompositeFormat(_subjectFormat, _appName, args.subject());
}

std::string FeedbackBrimwellConfig::RenderHtml(const Users::UserSaves::FeedbackArgs& args) const {
  if (!_htmlFormat) {
    throw std::logic_error("The feedback HTML template is not set");
  }
  // The user's text is plain text: escaped before it becomes part of the page.
  const std::string content =
      ReplaceAll(ReplaceAll(EscapeHtml(args.body()), "\n\r", "<p/>"), "\n", "<p/>");
  // Line breaks become the visible two-character sequences \n and \r, which keeps the comment on
  // one line of the page.
  const std::string comment =
      ReplaceAll(ReplaceAll(EscapeHtml(args.comment()), "\n", "\\n"), "\r", "\\r");
  std::string html = ReplaceAll(*_htmlFormat, _htmlTitleVar, EscapeHtml(_appName));
  html = ReplaceAll(html, _commentVar, comment);
  // The body goes in last, so placeholder names typed in it are not replaced.
  return ReplaceAll(html, _contentVar, content);
}

Wsdl::BrimwellFileInfo FeedbackBrimwellConfig::FileInfoOf(
    const Users::UserSaves::FeedbackArgs& args) {
  std::string_view fileName = args.attachment().dumpName;
  // Directories are cut off before the dot is sought, so "v1.2/dump" has no extension, while
  // "logs\\a.tar.gz" gives "a.tar" and ".gz".
  const std::size_t separator = fileName.find_last_of("/\\");
  if (separator != std::string_view::npos) {
    fileName.remove_prefix(separator + 1);
  }
  const std::size_t dot = fileName.rfind('.');
  if (dot == std::string_view::npos) {
    return Wsdl::BrimwellFileInfo(std::string(fileName), std::string(), args.attachment().dumpFile);
  }
  // A name that ends in a dot has no extension, and loses the dot.
  std::string ext = dot + 1 < fileName.size() ? std::string(fileName.substr(dot)) : std::string();
  return Wsdl::BrimwellFileInfo(std::string(fileName.substr(0, dot)), std::move(ext),
                                args.attachment().dumpFile);
}

engine::Task<bool> FeedbackBrimwellConfig::Send(Users::UserSaves::FeedbackArgs args) {
  std::string subject = FormatSubject(args);
  std::string html = RenderHtml(args);
  Wsdl::BrimwellFileInfo info = FileInfoOf(args);
  engine::Task<bool> sending = Wsdl::BrimwellService::AddCommentsAsync(
      _service, args.mail(), std::move(subject), std::move(html), std::move(info));
  const bool accepted = co_await sending;
  co_return accepted;
}

}  // namespace Zarn::Brimwell
