#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Zarn::Core::Security {

// Enciphers texts with a key its owner gives: DES-CBC with PKCS #7 padding, the key bytes serving
// as the initialisation vector too, and Base64 text out (see des_cbc_cipher.h). The key must be
// 8 ASCII characters and not a weak DES key; that is checked on use, not at construction.
class Crypto {
 public:
  // Keeps the ASCII bytes of `key` (a character outside ASCII becomes '?').
  explicit Crypto(std::string_view key);

  // "" for the empty text. An unusable key throws CipherKeyError.
  std::string Encrypt(std::string_view originalString) const;
  // Never throws: bad Base64, a wrong or unusable key and damaged data all give "" and one
  // exception entry in the engine log (which names the failure, never the key or the text).
  std::string Decrypt(std::string_view cryptedString) const;

 private:
  std::vector<std::uint8_t> _bytesKey;
};

}  // namespace Zarn::Core::Security
