/*
 * Holds the data of one addComments request, nested as the SOAP document nests it, with the fixed
 * names and paths needed to write and address it. An Envelope owns a Body, which owns the request
 * and its files, all by value. AddCommentsRequestRunner fills this tree in BuildEnvelope and turns
 * it into text in SerializeToXml. The host names are passed in, so the constants hold only the
 * parts that do not vary by deployment.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Zarn::Brimwell::Models {

// One attached file of a support request.
struct File {
  File() = default;
  // Takes its arguments by value and moves them, so a caller that moves the bytes in avoids
  // copying the file. The size is stored as given and is not compared with the data.
  File(std::string name, std::string id, std::vector<std::uint8_t> data, std::string extension,
       std::int32_t size)
      : Name(std::move(name)),
        Id(std::move(id)),
        Data(std::move(data)),
        Extension(std::move(extension)),
        Size(size) {}

  std::string Name;
  std::string Id;
  std::vector<std::uint8_t> Data;
  std::string Extension;
  // Written with its XML Schema type (xsd:int): the service declares it as a value of any type.
  std::int32_t Size = 0;
};

// The fields stand in the order in which the elements must appear in the document, UserID first
// and UserEmail last.
struct AddCommentsRequest {
  AddCommentsRequest() = default;
  AddCommentsRequest(std::string userId, std::string incidentId, std::string name,
                     std::string htmlText, bool createIncident, std::vector<File> files,
                     std::int32_t applicationCode, std::string userEmail)
      : UserID(std::move(userId)),
        IncidentID(std::move(incidentId)),
        Name(std::move(name)),
        HTMLText(std::move(htmlText)),
        CreateIncident(createIncident),
        Files(std::move(files)),
        ApplicationCode(applicationCode),
        UserEmail(std::move(userEmail)) {}

  std::string UserID;
  std::string IncidentID;
  // Carries the subject of the message, not the name of the user.
  std::string Name;
  std::string HTMLText;
  bool CreateIncident = false;
  std::vector<File> Files;
  std::int32_t ApplicationCode = 0;
  std::string UserEmail;
};

struct Body {
  Body() = default;
  explicit Body(AddCommentsRequest request) : addComments(std::move(request)) {}
  AddCommentsRequest addComments;
};

struct Envelope {
  Envelope() = default;
  explicit Envelope(Body content) : body(std::move(content)) {}
  Body body;
};

struct XmlConstants {
  static constexpr std::string_view soapPrefix = "soap";
  static constexpr std::string_view soapNamespace = "http://schemas.xmlsoap.org/soap/envelope/";
  static constexpr std::string_view xsiPrefix = "xsi";
  static constexpr std::string_view xsiNamespace = "http://www.w3.org/2001/XMLSchema-instance";
  static constexpr std::string_view xsdPrefix = "xsd";
  static constexpr std::string_view xsdNamespace = "http://www.w3.org/2001/XMLSchema";
  static constexpr std::string_view serviceNamespacePath =
      "/OrvanNimbus/Brimwell/SupportServiceData/1.0.0.1";

  // The service namespace for the maker's web host (a deployment setting).
  static std::string ServiceNamespace(std::string_view webHost) {
    // The path starts with a slash, so the host must come without a scheme or a trailing slash.
    // The result is an identifier that XML compares character by character, so even switching http
    // to https would name another namespace.
    return "http://" + std::string(webHost) + std::string(serviceNamespacePath);
  }
};

struct ServiceConstants {
  static constexpr std::string_view endpointPath =
      "/usp_global/ws_mob/BrimwellIntegration_1_0_0_1.orvws";
  // Starts with "#" because it is appended to the service namespace to form the SOAPAction header.
  static constexpr std::string_view soapActionSuffix = "#BrimwellIntegration_1_0_0_1:addComments";

  // The endpoint on the support service's host (a deployment setting).
  static std::string Url(std::string_view serviceHost) {
    return "https://" + std::string(serviceHost) + std::string(endpointPath);
  }
};

}  // namespace Zarn::Brimwell::Models
