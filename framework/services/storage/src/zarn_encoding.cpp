/*
 * Converts between text and UTF-8 bytes by passing both directions to the functions that come with
 * the DES-CBC cipher.
 */
#include "framework/services/storage/zarn_encoding.h"

#include "framework/services/core/des_cbc_cipher.h"

namespace Zarn::Storage {

std::vector<std::uint8_t> ZarnEncoding::StringToBytes(std::string_view str) {
  return Zarn::Core::Security::Utf8Bytes(str);
}

std::string ZarnEncoding::BytesToString(std::span<const std::uint8_t> bytes) {
  return Zarn::Core::Security::TextFromUtf8(bytes);
}

}  // namespace Zarn::Storage
