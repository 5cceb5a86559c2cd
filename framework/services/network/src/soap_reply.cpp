#include <pugixml.hpp>

#include <string>
#include <string_view>

#include "framework/services/network/add_comments_request_runner.h"
#include "framework/services/network/brimwell_models.h"

namespace Zarn::Brimwell {

namespace {

std::string_view LocalName(const pugi::xml_node& node) {
  std::string_view name = node.name();
  const std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// The namespace URI of an element, from the nearest declaration of its prefix.
std::string_view NamespaceOf(const pugi::xml_node& element) {
  const std::string_view name = element.name();
  const std::size_t colon = name.find(':');
  const std::string attribute = colon == std::string_view::npos
                                    ? std::string("xmlns")
                                    : "xmlns:" + std::string(name.substr(0, colon));
  for (pugi::xml_node scope = element; scope.type() == pugi::node_element; scope = scope.parent()) {
    if (const pugi::xml_attribute declared = scope.attribute(attribute.c_str())) {
      return declared.value();
    }
  }
  return {};
}

bool IsSoapElement(const pugi::xml_node& node, std::string_view localName) {
  return node.type() == pugi::node_element && LocalName(node) == localName &&
         NamespaceOf(node) == Models::XmlConstants::soapNamespace;
}

// The only element child, or none when there are none or several.
pugi::xml_node OnlyElementChild(const pugi::xml_node& parent) {
  pugi::xml_node found;
  for (const pugi::xml_node child : parent.children()) {
    if (child.type() != pugi::node_element) {
      continue;
    }
    if (found) {
      return {};
    }
    found = child;
  }
  return found;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

bool IsAcceptedReply(std::string_view reply) {
  pugi::xml_document document;
  // No DTD processing beyond the predefined entities: a reply cannot pull anything in. The reply
  // is text (UTF-8) by now, so no other encoding is guessed from its first bytes.
  const pugi::xml_parse_result parsed =
      document.load_buffer(reply.data(), reply.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!parsed) {
    return false;
  }
  const pugi::xml_node envelope = document.document_element();
  if (!IsSoapElement(envelope, "Envelope")) {
    return false;
  }
  // A header may come first; the body is the envelope's Body element.
  const pugi::xml_node body =
      envelope.find_child([](const pugi::xml_node& child) { return IsSoapElement(child, "Body"); });
  if (!body) {
    return false;
  }
  for (const pugi::xml_node child : body.children()) {
    if (child.type() == pugi::node_element && LocalName(child) == "Fault") {
      return false;
    }
  }
  const pugi::xml_node response = OnlyElementChild(body);
  if (!response || !EndsWith(LocalName(response), "Response")) {
    return false;
  }
  const pugi::xml_node result = OnlyElementChild(response);
  if (!result || OnlyElementChild(result)) {
    return false;
  }
  return Trimmed(result.child_value()) == "true";
}

}  // namespace Zarn::Brimwell
