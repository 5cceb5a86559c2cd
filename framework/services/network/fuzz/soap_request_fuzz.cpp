// The user's e-mail, subject and message go into the request document: whatever they hold, the
// document must parse, keep its element order, and carry plain text back unchanged.
#include <pugixml.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "framework/services/network/add_comments_request_runner.h"

namespace {

// Accepts printable ASCII, tab, line feed and carriage return, and so empty text too. Other bytes
// are left out of the round-trip check because XML 1.0 forbids most control characters and
// arbitrary high bytes need not be valid UTF-8.
bool IsPlainText(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte >= 0x20 && byte < 0x7F) || byte == '\t' || byte == '\n' || byte == '\r';
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  // Three texts separated by NUL bytes: address, subject, HTML.
  const std::size_t first = input.find('\0');
  // A missing separator leaves the later texts empty: "a", NUL, "b" gives mail "a", subject "b"
  // and no HTML. In that case the subject's length is computed from npos, and substr cuts it to
  // what remains.
  const std::size_t second = first == std::string_view::npos ? first : input.find('\0', first + 1);
  const std::string mail(input.substr(0, first));
  const std::string subject(
      first == std::string_view::npos ? "" : input.substr(first + 1, second - first - 1));
  const std::string html(second == std::string_view::npos ? "" : input.substr(second + 1));

  const Zarn::Brimwell::AddCommentsRequestRunner runner(
      Zarn::Wsdl::BrimwellServiceSettings::ForHosts("support.test", "web.test"));
  // The whole input also goes in as the attached file, so its raw bytes, NULs included, pass
  // through the file encoding.
  const std::string body = runner.BuildBody(
      mail, subject, html, Zarn::Wsdl::BrimwellFileInfo("n", ".dump", {data, data + size}));

  pugi::xml_document document;
  // Without parse_ws_pcdata a subject of only spaces would be dropped by the parser and come back
  // empty.
  if (!document.load_buffer(body.data(), body.size(),
                            pugi::parse_default | pugi::parse_ws_pcdata)) {
    std::abort();
  }
  const pugi::xml_node addComments =
      document.document_element().child("soap:Body").child("addComments");
  const char* const order[] = {"UserID",          "IncidentID",     "Name",
                               "HTMLText",        "CreateIncident", "Files",
                               "ApplicationCode", "UserEmail"};
  // Blank text between the elements is kept by parse_ws_pcdata: only elements count here.
  auto nextElement = [](pugi::xml_node node) {
    while (node && node.type() != pugi::node_element) node = node.next_sibling();
    return node;
  };
  pugi::xml_node element = nextElement(addComments.first_child());
  for (const char* name : order) {
    // A null node has an empty name, so a missing element fails here as well as one out of order;
    // the check after the loop catches extra ones.
    if (std::string_view(element.name()) != name) {
      std::abort();
    }
    element = nextElement(element.next_sibling());
  }
  if (element) {
    std::abort();
  }
  for (const auto& [name, text] : {std::pair<const char*, const std::string&>{"UserEmail", mail},
                                   {"Name", subject},
                                   {"HTMLText", html}}) {
    // Parsing turns a raw carriage return into a line feed, so one comes back unchanged only if
    // the document holds it as a character reference.
    if (IsPlainText(text) && addComments.child_value(name) != text) {
      std::abort();
    }
  }
  return 0;
}
