#pragma once

// The stored-text cipher shared by every encrypted value of the game: UTF-8 text -> DES in CBC
// mode with PKCS #7 padding -> standard Base64 on one line. Files already on devices depend on
// these bytes, so nothing here may change the format.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Zarn::Core::Security {

// Any failure of the cipher.
class CryptoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The key or the initialisation vector cannot be used: not 8 bytes, or a weak or semi-weak DES
// key. The message never carries the key.
class CipherKeyError : public CryptoError {
 public:
  using CryptoError::CryptoError;
};

// The cipher bytes do not decipher: not whole blocks, or the padding is wrong (usually a wrong
// key or damaged data).
class CipherDataError : public CryptoError {
 public:
  using CryptoError::CryptoError;
};

// The text is not standard Base64 with its padding (white space is ignored).
class Base64FormatError : public CryptoError {
 public:
  using CryptoError::CryptoError;
};

namespace DesCbc {

inline constexpr std::size_t kKeySize = 8;
inline constexpr std::size_t kBlockSize = 8;

// PKCS #7 padded DES-CBC. Throw CipherKeyError for an unusable key or vector.
std::vector<std::uint8_t> Encrypt(std::span<const std::uint8_t> plain,
                                  std::span<const std::uint8_t> key,
                                  std::span<const std::uint8_t> iv);
// Also throws CipherDataError when the bytes are not whole blocks or every pad byte is not the
// pad length (1 to 8).
std::vector<std::uint8_t> Decrypt(std::span<const std::uint8_t> cipher,
                                  std::span<const std::uint8_t> key,
                                  std::span<const std::uint8_t> iv);

// Checks the key and vector without enciphering anything (CipherKeyError).
void CheckKey(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv);

}  // namespace DesCbc

namespace Base64 {

// Standard alphabet with "=" padding, no line breaks.
std::string Encode(std::span<const std::uint8_t> bytes);
// Ignores white space; throws Base64FormatError for anything else that is not Base64, for
// missing padding and for bits left over after the last character.
std::vector<std::uint8_t> Decode(std::string_view text);

}  // namespace Base64

// The UTF-8 bytes of a text, without byte-order mark. Invalid UTF-8 sequences become U+FFFD, so
// what is enciphered is always text that deciphers back to itself.
std::vector<std::uint8_t> Utf8Bytes(std::string_view text);
// The text of UTF-8 bytes: a leading byte-order mark is skipped and invalid sequences become
// U+FFFD.
std::string TextFromUtf8(std::span<const std::uint8_t> bytes);

// The whole stored-text road. The empty text stays empty and is never enciphered (whatever the
// key). EncryptText throws CipherKeyError; DecryptText checks the Base64 first
// (Base64FormatError), then the key (CipherKeyError), then the data (CipherDataError).
std::string EncryptText(std::string_view plain, std::span<const std::uint8_t> key,
                        std::span<const std::uint8_t> iv);
std::string DecryptText(std::string_view base64, std::span<const std::uint8_t> key,
                        std::span<const std::uint8_t> iv);

}  // namespace Zarn::Core::Security
