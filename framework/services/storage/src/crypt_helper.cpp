/*
 * Enciphers and deciphers stored texts with DES in CBC mode. The device key joins a configured
 * prefix to the start of the device identifier, while the standard key is configured whole. The
 * settings and the cached device key live in the current engine's storage state, and whatever
 * changes the settings must also drop the cache. Decrypt turns undecipherable data into the empty
 * text; DecryptChecked lets the cipher's error through for callers that must tell the two apart.
 */
#include "framework/services/storage/crypt_helper.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <stdexcept>

#include "device_key_check.h"
#include "engine/log/log.h"
#include "engine/platform/device_info.h"
#include "engine/text/utf8.h"
#include "framework/services/core/des_cbc_cipher.h"
#include "storage_state.h"

namespace Zarn::Storage {

namespace Security = Zarn::Core::Security;

namespace {

// Together with the 4-character prefix that Configure demands, this makes the 8 bytes of a DES
// key.
constexpr std::size_t kDeviceCharacters = 4;

CryptSettings& CurrentSettings() { return detail::StorageStateOf().cryptSettings; }

std::optional<std::vector<std::uint8_t>>& CachedDefaultKey() {
  return detail::StorageStateOf().defaultKey;
}

bool IsPrintableAscii(std::string_view text) {
  // A byte above 0x7F fails whether char is signed or not. The empty text passes, so Configure
  // checks the length as well.
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

// The first 4 characters (code points) of the identifier, filled up when it is shorter.
std::string DeviceCharacters(std::string_view id) {
  std::string characters;
  std::size_t count = 0;
  // The offset moves by bytes and the count by characters, so a multi-byte character is copied
  // whole and counts once. With a filler of 'x', "abcdef" gives "abcd", "ab" gives "abxx" and an
  // empty identifier gives "xxxx".
  for (std::size_t offset = 0; offset < id.size() && count < kDeviceCharacters; ++count) {
    const engine::Utf8Decoded decoded = engine::DecodeUtf8(id, offset);
    characters.append(id, offset, decoded.length);
    offset += decoded.length;
  }
  characters.append(kDeviceCharacters - count, CurrentSettings().deviceKeyFiller);
  return characters;
}

}  // namespace

namespace detail {

bool DeviceKeyDeciphers(std::string_view identifier, std::string_view stored) {
  // Built with the same prefix and filling as key(), so the right identifier yields the very key
  // its saves were made with.
  const std::vector<std::uint8_t> key =
      CryptHelper::KeyBytes(CurrentSettings().deviceKeyPrefix + DeviceCharacters(identifier));
  try {
    const std::string json = CryptHelper::DecryptChecked(stored, key);
    // A wrong key passes the padding check now and then; its text is then no JSON object.
    const std::size_t start = json.find_first_not_of(" \t\r\n");
    // An empty or blank text has no first character to look at and counts as not deciphered.
    return start != std::string::npos && json[start] == '{';
  } catch (const Security::CryptoError&) {
    return false;
  }
}

}  // namespace detail

std::string CryptHelper::GetUniqueDeviceID() {
  return DeviceCharacters(engine::DeviceInfo::uniqueId());
}

std::string CryptHelper::key() { return CurrentSettings().deviceKeyPrefix + GetUniqueDeviceID(); }

std::string CryptHelper::stdKey() { return CurrentSettings().standardKey; }

// Builds the key on first use and then returns a reference into the cache, valid until Configure
// or ResetForTests empties it. A device identifier that changes in between is not noticed.
const std::vector<std::uint8_t>& CryptHelper::defaultBytesKey() {
  std::optional<std::vector<std::uint8_t>>& cached = CachedDefaultKey();
  if (!cached) cached = KeyBytes(key());
  return *cached;
}

std::vector<std::uint8_t> CryptHelper::KeyBytes(std::string_view keyText) {
  return engine::ToAsciiBytes(keyText);
}

std::string CryptHelper::Encrypt(std::string_view originalString,
                                 std::span<const std::uint8_t> rgbKey,
                                 std::span<const std::uint8_t> rgbIV) {
  return Security::EncryptText(originalString, rgbKey, rgbIV);
}

std::string CryptHelper::Encrypt(std::string_view originalString,
                                 std::span<const std::uint8_t> rgbKey) {
  // The key also serves as the initialization vector, so none has to be stored beside the text,
  // and deciphering must pass the same pair.
  return Encrypt(originalString, rgbKey, rgbKey);
}

std::string CryptHelper::Encrypt(std::string_view originalString) {
  return Encrypt(originalString, defaultBytesKey(), defaultBytesKey());
}

std::string CryptHelper::Decrypt(std::string_view cryptedString,
                                 std::span<const std::uint8_t> rgbKey,
                                 std::span<const std::uint8_t> rgbIV) {
  try {
    return Security::DecryptText(cryptedString, rgbKey, rgbIV);
  } catch (const Security::CipherDataError&) {
    return {};  // a wrong key or damaged bytes read as the empty text
  }
}

std::string CryptHelper::Decrypt(std::string_view cryptedString,
                                 std::span<const std::uint8_t> rgbKey) {
  return Decrypt(cryptedString, rgbKey, rgbKey);
}

std::string CryptHelper::Decrypt(std::string_view cryptedString) {
  try {
    return Decrypt(cryptedString, defaultBytesKey(), defaultBytesKey());
  } catch (...) {
    engine::Log::Exception(std::current_exception());
    return {};
  }
}

std::string CryptHelper::DecryptChecked(std::string_view cryptedString,
                                        std::span<const std::uint8_t> rgbKey) {
  return Security::DecryptText(cryptedString, rgbKey, rgbKey);
}

const CryptSettings& CryptHelper::settings() { return CurrentSettings(); }

// Every check comes before the assignment, so refused settings leave the current ones and the
// cached key in use.
void CryptHelper::Configure(CryptSettings settings) {
  if (settings.standardKey.size() != 8 || !IsPrintableAscii(settings.standardKey)) {
    throw std::invalid_argument("the standard key must be 8 printable ASCII characters");
  }
  const std::vector<std::uint8_t> standardBytes = KeyBytes(settings.standardKey);
  try {
    Security::DesCbc::CheckKey(standardBytes, standardBytes);
  } catch (const Security::CipherKeyError&) {
    throw std::invalid_argument("the standard key is a weak DES key");
  }
  if (settings.deviceKeyPrefix.size() != 4 || !IsPrintableAscii(settings.deviceKeyPrefix)) {
    throw std::invalid_argument("the device key prefix must be 4 printable ASCII characters");
  }
  if (!IsPrintableAscii(std::string_view(&settings.deviceKeyFiller, 1))) {
    throw std::invalid_argument("the device key filler must be a printable ASCII character");
  }
  CurrentSettings() = std::move(settings);
  // The prefix or filler may have changed; without this, texts would go on being enciphered with
  // the old key.
  CachedDefaultKey().reset();
}

void CryptHelper::ResetForTests() {
  CurrentSettings() = CryptSettings{};
  CachedDefaultKey().reset();
}

}  // namespace Zarn::Storage
