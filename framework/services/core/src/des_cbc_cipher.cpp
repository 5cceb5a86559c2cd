/*
 * Encrypts text to Base64 and back with DES in CBC mode, using nettle. EncryptText turns the text
 * into well-formed UTF-8, pads and encrypts it, then encodes the bytes; DecryptText runs the same
 * steps in reverse. Both directions build a KeyedDes per call, which checks the key, holds the
 * chaining vector and wipes the key schedule at the end. Bad keys, bad cipher data and bad Base64
 * each throw their own exception type.
 */
#include "framework/services/core/des_cbc_cipher.h"

#include <nettle/base64.h>
#include <nettle/cbc.h>
#include <nettle/des.h>

#include <algorithm>
#include <array>

#include "engine/text/utf8.h"

namespace Zarn::Core::Security {

namespace {

// The key and vector checks use the header's sizes while nettle reads its own, so the two must
// agree.
static_assert(DesCbc::kKeySize == DES_KEY_SIZE && DesCbc::kBlockSize == DES_BLOCK_SIZE);

// A keyed DES context that does not outlive the call. nettle keys the context even for a weak
// key and only reports it, so the report is what refuses the key.
struct KeyedDes {
  des_ctx context{};
  // A working copy: the CBC calls overwrite it as they chain blocks, and the caller's vector is
  // read-only.
  std::array<std::uint8_t, DES_BLOCK_SIZE> vector{};

  KeyedDes(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv) {
    // Has to come first: des_set_key reads a full key from the bare pointer, and the copy below
    // must fit the array.
    DesCbc::CheckKey(key, iv);
    des_set_key(&context, key.data());
    std::copy(iv.begin(), iv.end(), vector.begin());
  }
  // Not copyable, so no second key schedule arises from a copy.
  KeyedDes(const KeyedDes&) = delete;
  KeyedDes& operator=(const KeyedDes&) = delete;
  ~KeyedDes() {
    // The key schedule is the key; do not leave it on the stack.
    volatile std::uint8_t* bytes = reinterpret_cast<volatile std::uint8_t*>(&context);
    for (std::size_t i = 0; i < sizeof(context); ++i) bytes[i] = 0;
  }
};

// Gives des_encrypt the untyped context parameter that nettle's CBC functions call through.
void EncryptBlocks(const void* context, std::size_t length, std::uint8_t* dst,
                   const std::uint8_t* src) {
  des_encrypt(static_cast<const des_ctx*>(context), length, dst, src);
}

void DecryptBlocks(const void* context, std::size_t length, std::uint8_t* dst,
                   const std::uint8_t* src) {
  des_decrypt(static_cast<const des_ctx*>(context), length, dst, src);
}

// Copies valid sequences as they are and puts the replacement character in place of invalid ones.
// The output can outgrow the reserve, since that character takes three bytes. The loop ends only
// because each decode reports a length above zero.
void AppendReplacingInvalid(std::string& out, std::string_view text) {
  out.reserve(out.size() + text.size());
  std::size_t offset = 0;
  while (offset < text.size()) {
    const engine::Utf8Decoded decoded = engine::DecodeUtf8(text, offset);
    if (decoded.valid) {
      out.append(text.substr(offset, decoded.length));
    } else {
      engine::AppendUtf8(out, engine::kReplacementCharacter);
    }
    offset += decoded.length;
  }
}

}  // namespace

namespace DesCbc {

// Sizes are tested before the trial keying, which reads the key without knowing its length.
// des_set_key returns 0 for a weak key.
void CheckKey(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv) {
  if (key.size() != kKeySize) {
    throw CipherKeyError("Specified key is not a valid size for this algorithm.");
  }
  if (iv.size() != kBlockSize) {
    throw CipherKeyError(
        "Specified initialization vector (IV) does not match the block size "
        "for this algorithm.");
  }
  des_ctx probe{};
  const bool good = des_set_key(&probe, key.data()) != 0;
  // Writes through volatile cannot be optimized away, and they come before the throw so that a
  // refused key is wiped too.
  volatile std::uint8_t* bytes = reinterpret_cast<volatile std::uint8_t*>(&probe);
  for (std::size_t i = 0; i < sizeof(probe); ++i) bytes[i] = 0;
  if (!good) {
    throw CipherKeyError(
        "Specified key is a known weak or semi-weak key for DES and cannot "
        "be used.");
  }
}

// Five bytes get 3 pad bytes and give 8 bytes of cipher; eight bytes get 8 and give 16. The output
// is thus never empty.
std::vector<std::uint8_t> Encrypt(std::span<const std::uint8_t> plain,
                                  std::span<const std::uint8_t> key,
                                  std::span<const std::uint8_t> iv) {
  KeyedDes des(key, iv);
  // PKCS #7: 1 to 8 pad bytes, each equal to the pad length; a whole block when already aligned.
  const std::size_t pad = kBlockSize - plain.size() % kBlockSize;
  std::vector<std::uint8_t> padded(plain.begin(), plain.end());
  padded.insert(padded.end(), pad, static_cast<std::uint8_t>(pad));
  std::vector<std::uint8_t> cipher(padded.size());
  cbc_encrypt(&des.context, &EncryptBlocks, kBlockSize, des.vector.data(), padded.size(),
              cipher.data(), padded.data());
  return cipher;
}

std::vector<std::uint8_t> Decrypt(std::span<const std::uint8_t> cipher,
                                  std::span<const std::uint8_t> key,
                                  std::span<const std::uint8_t> iv) {
  KeyedDes des(key, iv);
  // Padding adds at least one byte, so even empty plain data encrypts to a whole block; an empty
  // cipher cannot come from Encrypt.
  if (cipher.empty() || cipher.size() % kBlockSize != 0) {
    throw CipherDataError("The input data is not a complete block.");
  }
  std::vector<std::uint8_t> plain(cipher.size());
  cbc_decrypt(&des.context, &DecryptBlocks, kBlockSize, des.vector.data(), cipher.size(),
              plain.data(), cipher.data());
  const std::uint8_t pad = plain.back();
  // The range test runs first, so plain.end() - pad stays inside the buffer, which holds at least
  // 8 bytes. A block ending in 03 03 03 keeps its first 5 bytes.
  const bool padOk =
      pad >= 1 && pad <= kBlockSize &&
      std::all_of(plain.end() - pad, plain.end(), [pad](std::uint8_t byte) { return byte == pad; });
  if (!padOk) throw CipherDataError("Padding is invalid and cannot be removed.");
  plain.resize(plain.size() - pad);
  return plain;
}

}  // namespace DesCbc

namespace Base64 {

// The raw length counts 4 characters for every 3 bytes begun, without a terminator: 8 bytes give
// 12 characters.
std::string Encode(std::span<const std::uint8_t> bytes) {
  std::string text(BASE64_ENCODE_RAW_LENGTH(bytes.size()), '\0');
  base64_encode_raw(text.data(), bytes.size(), bytes.data());
  return text;
}

std::vector<std::uint8_t> Decode(std::string_view text) {
  base64_decode_ctx context;
  base64_decode_init(&context);
  // An upper bound: 12 characters reserve 9 bytes though they may hold 8, hence the resize to
  // written at the end.
  std::vector<std::uint8_t> bytes(BASE64_DECODE_LENGTH(text.size()));
  std::size_t written = 0;
  // The final call catches text that stops in the middle of a group, which the update alone
  // accepts.
  const bool ok =
      base64_decode_update(&context, &written, bytes.data(), text.size(), text.data()) != 0 &&
      base64_decode_final(&context) != 0;
  if (!ok) {
    throw Base64FormatError("The input is not a valid Base-64 string.");
  }
  bytes.resize(written);
  return bytes;
}

}  // namespace Base64

// Invalid sequences are replaced before encryption, so decrypting gives the replaced text, not the
// original bytes.
std::vector<std::uint8_t> Utf8Bytes(std::string_view text) {
  std::string clean;
  AppendReplacingInvalid(clean, text);
  return std::vector<std::uint8_t>(clean.begin(), clean.end());
}

std::string TextFromUtf8(std::span<const std::uint8_t> bytes) {
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // Drops one leading UTF-8 byte order mark, so text that began with one comes back without it.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::string out;
  AppendReplacingInvalid(out, text);
  return out;
}

std::string EncryptText(std::string_view plain, std::span<const std::uint8_t> key,
                        std::span<const std::uint8_t> iv) {
  // Empty text returns before the key is looked at, so even an unusable key raises nothing here;
  // DecryptText does the same.
  if (plain.empty()) return {};
  return Base64::Encode(DesCbc::Encrypt(Utf8Bytes(plain), key, iv));
}

std::string DecryptText(std::string_view base64, std::span<const std::uint8_t> key,
                        std::span<const std::uint8_t> iv) {
  if (base64.empty()) return {};
  const std::vector<std::uint8_t> cipher = Base64::Decode(base64);
  return TextFromUtf8(DesCbc::Decrypt(cipher, key, iv));
}

}  // namespace Zarn::Core::Security
