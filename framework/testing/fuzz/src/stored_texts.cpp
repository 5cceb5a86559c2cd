/*
 * Turns raw input bytes into texts for the storage code, either encrypted or left as they are, so
 * that both well-formed and malformed ciphertext can come up. It also checks a record by its key
 * and by decrypting its value.
 */
#include "framework/testing/fuzz/stored_texts.h"

#include <cstdlib>
#include <span>

#include "engine/testing/fuzz/checks.h"
#include "framework/services/storage/crypt_helper.h"
#include "framework/services/storage/file_key.h"

namespace Zarn::fuzz {

namespace {

std::optional<std::string> EncipheredOrAsIs(const std::uint8_t* data, std::size_t size,
                                            std::span<const std::uint8_t> key) {
  if (size == 0) return std::nullopt;
  // Only the lowest bit counts: a first byte of 3 encrypts what follows, 2 passes it on unchanged.
  const bool encipher = (data[0] & 1) != 0;
  const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
  return encipher ? Storage::CryptHelper::Encrypt(input, key) : input;
}

}  // namespace

std::optional<std::string> DumpTextFromInput(const std::uint8_t* data, std::size_t size) {
  using Storage::CryptHelper;
  return EncipheredOrAsIs(data, size, CryptHelper::KeyBytes(CryptHelper::stdKey()));
}

std::optional<std::string> StoredTextFromInput(const std::uint8_t* data, std::size_t size) {
  return EncipheredOrAsIs(data, size, Storage::CryptHelper::defaultBytesKey());
}

std::string RequireReadableRecord(std::string_view key, std::string_view value) {
  engine::fuzz::Require(Storage::IsPlainFileKey(key));
  try {
    return Storage::CryptHelper::DecryptChecked(value, Storage::CryptHelper::defaultBytesKey());
  } catch (...) {
    // Aborting turns a failed decryption into a crash.
    std::abort();
  }
}

}  // namespace Zarn::fuzz
