#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Zarn::Storage {

// The deployment's cipher settings. Files already written can be read only with the values they
// were written with, so a deployment sets them once at start-up and never changes them.
struct CryptSettings {
  // Key and vector of support dumps: 8 printable ASCII characters, not a weak DES key.
  std::string standardKey = "k2wrtm9b";
  // The first 4 characters of every per-device key: printable ASCII.
  std::string deviceKeyPrefix = "Zrn1";
  // Fills a device identifier shorter than 4 characters: printable ASCII.
  char deviceKeyFiller = '0';
};

// The string cipher of every stored value: Base64 of DES-CBC with PKCS #7 padding over UTF-8,
// key and vector equal (see des_cbc_cipher.h). The per-device key is the configured prefix
// followed by the first 4 characters of the device identifier. No key is ever logged.
class CryptHelper {
 public:
  // The per-device key text (8 characters), built anew on each call from the settings and the
  // engine's device identifier.
  static std::string key();
  // The standard key text.
  static std::string stdKey();
  // The ASCII bytes of `key`, built on first use and then fixed for the run, that is for the
  // engine (so the device identifier is read once per run).
  static const std::vector<std::uint8_t>& defaultBytesKey();

  // "" for the empty text; an unusable key throws Zarn::Core::Security::CipherKeyError.
  static std::string Encrypt(std::string_view originalString, std::span<const std::uint8_t> rgbKey,
                             std::span<const std::uint8_t> rgbIV);
  static std::string Encrypt(std::string_view originalString, std::span<const std::uint8_t> rgbKey);
  // With the per-device key.
  static std::string Encrypt(std::string_view originalString);

  // "" for the empty text. Malformed Base64 (Base64FormatError) and an unusable key
  // (CipherKeyError) throw; bytes that do not decipher (wrong key, damage, bad padding) give "".
  static std::string Decrypt(std::string_view cryptedString, std::span<const std::uint8_t> rgbKey,
                             std::span<const std::uint8_t> rgbIV);
  static std::string Decrypt(std::string_view cryptedString, std::span<const std::uint8_t> rgbKey);
  // With the per-device key; never throws: every failure is logged as an exception and gives "".
  static std::string Decrypt(std::string_view cryptedString);

  // Like Decrypt(text, key) but bytes that do not decipher throw CipherDataError too, for
  // callers that must not take a failure for an empty value.
  static std::string DecryptChecked(std::string_view cryptedString,
                                    std::span<const std::uint8_t> rgbKey);

  // A text key as key bytes: one byte per character, '?' for a character outside ASCII.
  static std::vector<std::uint8_t> KeyBytes(std::string_view keyText);

  static const CryptSettings& settings();
  // Throws std::invalid_argument for settings of the wrong shape. Forgets defaultBytesKey.
  static void Configure(CryptSettings settings);
  // Default settings, and defaultBytesKey forgotten: a new run in the same engine, for tests that
  // move to another device.
  static void ResetForTests();

 private:
  // The 4 device characters of the key.
  static std::string GetUniqueDeviceID();
};

}  // namespace Zarn::Storage
