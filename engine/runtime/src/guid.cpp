/*
 * Creates, parses and prints 16-byte identifiers through libuuid; text is accepted only at exactly
 * 36 characters, and Parse turns the empty result of TryParse into an exception.
 */
#include "engine/runtime/guid.h"

#include <uuid/uuid.h>

#include <stdexcept>

namespace engine {

namespace {
constexpr std::size_t kTextLength = 36;
}

Guid Guid::NewGuid() {
  Bytes bytes{};
  uuid_generate_random(bytes.data());
  return Guid(bytes);
}

std::optional<Guid> Guid::TryParse(std::string_view text) {
  if (text.size() != kTextLength) {
    return std::nullopt;
  }
  const std::string terminated(text);  // uuid_parse reads a C string
  Bytes bytes{};
  if (uuid_parse(terminated.c_str(), bytes.data()) != 0) {
    return std::nullopt;
  }
  return Guid(bytes);
}

Guid Guid::Parse(std::string_view text) {
  if (auto guid = TryParse(text)) {
    return *guid;
  }
  throw std::invalid_argument("not a GUID: \"" + std::string(text) + "\"");
}

std::string Guid::ToString() const {
  // uuid_unparse_lower writes a terminating zero after the 36 characters, hence the extra byte.
  char text[kTextLength + 1];
  uuid_unparse_lower(_bytes.data(), text);
  return std::string(text, kTextLength);
}

}  // namespace engine
