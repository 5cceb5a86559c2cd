/*
 * Encrypts and decrypts text with one key that also serves as the initialization vector, so it has
 * to satisfy the size checks for both.
 */
#include "framework/services/core/crypto.h"

#include <exception>

#include "engine/log/log.h"
#include "engine/text/utf8.h"
#include "framework/services/core/des_cbc_cipher.h"

namespace Zarn::Core::Security {

// The key is not checked here; a wrong size first shows when non-empty text is processed.
Crypto::Crypto(std::string_view key) : _bytesKey(engine::ToAsciiBytes(key)) {}

std::string Crypto::Encrypt(std::string_view originalString) const {
  return EncryptText(originalString, _bytesKey, _bytesKey);
}

// Any failure is logged and comes back as empty text, which a caller cannot tell from empty input.
// Encrypt has no such catch and lets the exception through.
std::string Crypto::Decrypt(std::string_view cryptedString) const {
  try {
    return DecryptText(cryptedString, _bytesKey, _bytesKey);
  } catch (...) {
    engine::Log::Exception(std::current_exception());
    return {};
  }
}

}  // namespace Zarn::Core::Security
