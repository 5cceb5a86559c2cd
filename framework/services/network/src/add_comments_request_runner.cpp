/*
 * Posts one feedback with its attached file to a SOAP service and reports whether the reply counts
 * as accepted. Run drives the path: BuildEnvelope fills the model, SerializeToXml turns it into
 * text, and the request is then polled from the main loop until it ends. BuildBody takes the same
 * first two steps without sending. The GUID made for the file also tags the two log lines of a
 * post, so they can be matched.
 */
#include "framework/services/network/add_comments_request_runner.h"

#include <pugixml.hpp>

#include <string>
#include <utility>

#include "engine/log/log.h"
#include "engine/platform/web_request.h"
#include "engine/runtime/guid.h"
#include "engine/runtime/main_thread_context.h"
#include "engine/runtime/task_completion_source.h"
#include "framework/services/core/des_cbc_cipher.h"
#include "text_replace.h"

namespace Zarn::Brimwell {

namespace {

using Models::XmlConstants;

// Lets pugixml write into the UTF-8 string writer.
class Utf8WriterAdapter final : public pugi::xml_writer {
 public:
  explicit Utf8WriterAdapter(Wsdl::StringWriterUtf8& target) : _target(target) {}
  void write(const void* data, std::size_t size) override {
    _target.Write(std::string_view(static_cast<const char*>(data), size));
  }

 private:
  // Not owned: the string writer has to outlive the adapter, so SerializeToXml declares it first.
  Wsdl::StringWriterUtf8& _target;
};

// Text an XML 1.0 document can carry: invalid UTF-8 becomes U+FFFD and the control characters
// XML forbids are dropped (tab, line feed and carriage return stay).
std::string XmlText(std::string_view text) {
  const std::vector<std::uint8_t> utf8 = Core::Security::Utf8Bytes(text);
  std::string clean;
  clean.reserve(utf8.size());
  for (const std::uint8_t byte : utf8) {
    // Testing single bytes cannot damage a longer character, because every byte of a multi-byte
    // UTF-8 sequence is 0x80 or above: 61 01 C3 A9 becomes 61 C3 A9.
    if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') {
      continue;
    }
    clean.push_back(static_cast<char>(byte));
  }
  return clean;
}

std::string Qualified(std::string_view prefix, std::string_view name) {
  return std::string(prefix) + ":" + std::string(name);
}

pugi::xml_node AppendText(pugi::xml_node parent, const char* name, std::string_view value) {
  pugi::xml_node element = parent.append_child(name);
  const std::string text = XmlText(value);
  // An empty value still yields its element, only without a text child. XmlText has already
  // dropped NUL bytes, so c_str() does not cut the text short.
  if (!text.empty()) {
    element.append_child(pugi::node_pcdata).set_value(text.c_str());
  }
  return element;
}

// Resumes the caller on a later pass of the main loop.
engine::Task<void> YieldToMainThread() {
  engine::TaskCompletionSource<void> resumed;
  engine::Task<void> task = resumed.GetTask();
  // The callback holds its own copy of the source, since the local one is gone by the time the
  // main loop runs it.
  engine::MainThreadContext::Current().Post([resumed]() mutable { resumed.TrySetResult(); });
  return task;
}

}  // namespace

Models::Envelope AddCommentsRequestRunner::BuildEnvelope(const std::string& mail,
                                                         const std::string& subject,
                                                         const std::string& htmlBody,
                                                         const Wsdl::BrimwellFileInfo& info) const {
  // Size counts the raw bytes, not the Base64 text: three bytes give Size 3 although Data is sent
  // as four characters. The id is new on each call, so equal input gives different envelopes.
  Models::File file(info.name(), engine::Guid::NewGuid().ToString(), info.bytes(), info.ext(),
                    static_cast<std::int32_t>(info.bytes().size()));
  Models::AddCommentsRequest request(std::string(), std::string(), subject, htmlBody, true,
                                     {std::move(file)}, 0, mail);
  return Models::Envelope(Models::Body(std::move(request)));
}

std::string AddCommentsRequestRunner::BuildBody(const std::string& mail, const std::string& subject,
                                                const std::string& htmlBody,
                                                const Wsdl::BrimwellFileInfo& info) const {
  return SerializeToXml(BuildEnvelope(mail, subject, htmlBody, info));
}

std::string AddCommentsRequestRunner::SerializeToXml(const Models::Envelope& envelope) const {
  pugi::xml_document document;
  // Added by hand because the declaration pugixml writes by itself names no encoding.
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = std::string(Wsdl::StringWriterUtf8::encoding).c_str();

  pugi::xml_node root =
      document.append_child(Qualified(XmlConstants::soapPrefix, "Envelope").c_str());
  root.append_attribute(Qualified("xmlns", XmlConstants::soapPrefix).c_str()) =
      std::string(XmlConstants::soapNamespace).c_str();
  // The xsi and xsd prefixes must be declared here because the Size element uses both, in its type
  // attribute's name and value.
  root.append_attribute(Qualified("xmlns", XmlConstants::xsiPrefix).c_str()) =
      std::string(XmlConstants::xsiNamespace).c_str();
  root.append_attribute(Qualified("xmlns", XmlConstants::xsdPrefix).c_str()) =
      std::string(XmlConstants::xsdNamespace).c_str();
  pugi::xml_node body = root.append_child(Qualified(XmlConstants::soapPrefix, "Body").c_str());

  const Models::AddCommentsRequest& request = envelope.body.addComments;
  pugi::xml_node addComments = body.append_child("addComments");
  // As a default namespace this also covers the unprefixed elements below, while Envelope and Body
  // keep the SOAP prefix.
  addComments.append_attribute("xmlns") = XmlText(_settings.serviceNamespace).c_str();
  AppendText(addComments, "UserID", request.UserID);
  AppendText(addComments, "IncidentID", request.IncidentID);
  AppendText(addComments, "Name", request.Name);
  // The HTML travels as text, not as child elements: pugixml escapes it on saving, so <b> is
  // written as &lt;b&gt;.
  AppendText(addComments, "HTMLText", request.HTMLText);
  AppendText(addComments, "CreateIncident", request.CreateIncident ? "true" : "false");
  pugi::xml_node files = addComments.append_child("Files");
  for (const Models::File& file : request.Files) {
    // The list and each entry in it share the name Files, so one file gives a Files element inside
    // another.
    pugi::xml_node item = files.append_child("Files");
    AppendText(item, "Name", file.Name);
    AppendText(item, "Id", file.Id);
    AppendText(item, "Data", Core::Security::Base64::Encode(file.Data));
    AppendText(item, "Extension", file.Extension);
    pugi::xml_node size = AppendText(item, "Size", std::to_string(file.Size));
    size.append_attribute(Qualified(XmlConstants::xsiPrefix, "type").c_str()) =
        Qualified(XmlConstants::xsdPrefix, "int").c_str();
  }
  AppendText(addComments, "ApplicationCode", std::to_string(request.ApplicationCode));
  AppendText(addComments, "UserEmail", request.UserEmail);

  Wsdl::StringWriterUtf8 text;
  Utf8WriterAdapter writer(text);
  document.save(writer, "  ", pugi::format_indent, pugi::encoding_utf8);
  // A raw carriage return would reach the service as a line feed (XML end-of-line handling);
  // the character reference keeps it. The writer's own line ends are line feeds only.
  return detail::ReplaceAll(text.str(), "\r", "&#13;");
}

engine::Task<bool> AddCommentsRequestRunner::Run(std::string mail, std::string subject,
                                                 std::string htmlBody,
                                                 Wsdl::BrimwellFileInfo info) {
  const Wsdl::BrimwellServiceSettings settings = _settings;
  const Models::Envelope envelope = BuildEnvelope(mail, subject, htmlBody, info);
  // front() is valid because BuildEnvelope puts exactly one file into the request.
  const std::string requestId = envelope.body.addComments.Files.front().Id;
  const std::string body = SerializeToXml(envelope);
  // Logs the body's size and not its text, which holds the user's address and message.
  engine::Log::Info("addComments " + requestId + ": posting " + std::to_string(body.size()) +
                    " bytes to " + settings.endpoint);

  engine::WebRequest request = engine::WebRequest::Post(
      settings.endpoint, engine::Bytes(body.begin(), body.end()), "text/xml; charset=utf-8");
  // SOAP 1.1 wants this value in quotes. Namespace and suffix are joined as they are, so any
  // separator has to be part of one of them.
  request.SetRequestHeader("SOAPAction",
                           "\"" + settings.serviceNamespace +
                               std::string(Models::ServiceConstants::soapActionSuffix) + "\"");
  request.SetTimeout(settings.timeoutSeconds);
  request.SetMaxResponseBytes(settings.maxReplyBytes);
  request.SendWebRequest();
  // Each pass gives control back to the main loop instead of blocking it, so the loop must keep
  // running for the post to finish.
  while (!request.isDone()) {
    engine::Task<void> resumed = YieldToMainThread();
    co_await resumed;
  }

  bool accepted = false;
  std::string outcome;
  // Both error branches leave accepted false without looking at the reply, so a status of 500 is
  // logged and answered as false rather than thrown.
  if (request.isNetworkError()) {
    outcome = "network error: " + request.error();
  } else if (request.isHttpError()) {
    outcome = "HTTP status " + std::to_string(request.responseCode());
  } else {
    // A successful HTTP status is not enough: a 200 whose text fails this check is logged as "not
    // accepted (HTTP status 200)".
    accepted = IsAcceptedReply(request.downloadHandler().text());
    outcome = accepted
                  ? "accepted"
                  : "not accepted (HTTP status " + std::to_string(request.responseCode()) + ")";
  }
  engine::Log::Info("addComments " + requestId + ": " + outcome);
  co_return accepted;
}

}  // namespace Zarn::Brimwell
