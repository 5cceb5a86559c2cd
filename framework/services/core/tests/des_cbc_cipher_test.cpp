/*
 * Pins the text cipher to known answers and to its ways of failing. Text passes through UTF-8
 * bytes, DES in CBC mode and Base64, and back in reverse, so the error type tells which step
 * refused the input: the Base64 form, the key or the deciphered padding. The DesCbc tests work on
 * raw bytes, where padding can be built by hand.
 */
#include "framework/services/core/des_cbc_cipher.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Zarn::Core::Security {
namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) {
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

const std::vector<std::uint8_t> kStandardKey = Bytes("k2wrtm9b");

TEST(DesCbcCipherTest, KnownAnswersWithKeyAsVector) {
  struct Case {
    std::string_view plain;
    std::string_view base64;
  };
  const Case cases[] = {
      {"hello", "HdqFQiD7R2c="},
      {R"({"offerShown":true})", "1RxL2ivwyV7wBqyQdo99Y9aYSwbOT4I6"},
      {"Привет", "inLP16/XRH94Y8/LREbWWA=="},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EncryptText(c.plain, kStandardKey, kStandardKey), c.base64) << c.plain;
    EXPECT_EQ(DecryptText(c.base64, kStandardKey, kStandardKey), c.plain) << c.plain;
  }
}

TEST(DesCbcCipherTest, CipherLengthIsWholeBlocksWithPaddingAlwaysAdded) {
  struct Case {
    std::string_view plain;
    std::size_t base64Length;
  };
  // Base64 gives 4 characters for every 3 bytes begun. Seven bytes pad to one block of 8, hence 12
  // characters; eight bytes gain a whole extra block, and 16 bytes need 24.
  const Case cases[] = {{"abc", 12}, {"abcdefg", 12}, {"abcdefgh", 24}, {"abcdefghi", 24}};
  for (const Case& c : cases) {
    EXPECT_EQ(EncryptText(c.plain, kStandardKey, kStandardKey).size(), c.base64Length) << c.plain;
  }
}

TEST(DesCbcCipherTest, RoundTripsAnyTextDeterministically) {
  const std::string_view texts[] = {
      "a",          "12345678",       "Ёлка и ёж",
      "🦔 emoji", "line\nbreak\0x", R"({"files":[{"key":"MainData","value":""}]})"};
  for (std::string_view text : texts) {
    const std::string once = EncryptText(text, kStandardKey, kStandardKey);
    EXPECT_EQ(once, EncryptText(text, kStandardKey, kStandardKey)) << "no random vector";
    EXPECT_EQ(DecryptText(once, kStandardKey, kStandardKey), text);
  }
}

TEST(DesCbcCipherTest, EmptyTextIsNeverEnciphered) {
  // Three bytes are no usable DES key, so getting an empty result instead of an error shows that
  // empty text returns before the keys are examined.
  const std::vector<std::uint8_t> shortKey = Bytes("abc");
  EXPECT_EQ(EncryptText("", shortKey, shortKey), "");
  EXPECT_EQ(DecryptText("", shortKey, shortKey), "");
}

TEST(DesCbcCipherTest, UnusableKeysAreRefused) {
  // Length alone does not make a key usable: with a weak key enciphering twice gives back the
  // plain text, and a semi-weak key is undone by its partner key.
  const std::vector<std::vector<std::uint8_t>> keys = {
      Bytes("short"),
      Bytes("ninechars"),
      std::vector<std::uint8_t>(8, 0x01),                // weak
      std::vector<std::uint8_t>(8, 0x00),                // weak, parity ignored
      std::vector<std::uint8_t>(8, 0xFE),                // weak
      {0x1F, 0x1F, 0x1F, 0x1F, 0x0E, 0x0E, 0x0E, 0x0E},  // weak
      {0x01, 0xFE, 0x01, 0xFE, 0x01, 0xFE, 0x01, 0xFE},  // semi-weak
      {0x01, 0x1F, 0x01, 0x1F, 0x01, 0x0E, 0x01, 0x0E},  // semi-weak, ASCII
  };
  const std::string good = EncryptText("hello", kStandardKey, kStandardKey);
  for (const auto& key : keys) {
    EXPECT_THROW(EncryptText("hello", key, key), CipherKeyError);
    EXPECT_THROW(DecryptText(good, key, key), CipherKeyError);
  }
  // The key is good here; the third argument, one byte short of a block, is enough to be refused.
  EXPECT_THROW(EncryptText("hello", kStandardKey, Bytes("1234567")), CipherKeyError);
}

TEST(DesCbcCipherTest, EveryPadByteIsChecked) {
  // Enciphering 8 plain bytes gives their block followed by a whole block of padding; the first
  // block alone deciphers to the 8 bytes, whose last one then reads as padding.
  struct Case {
    std::string_view lastBlock;
    bool valid;
    std::string_view plain;
  };
  // The last byte n gives the padding length, from 1 to 8, and each of the last n bytes must equal
  // n. Two bytes of 2 leave ABCDEF, and eight of 8 leave nothing. In the last row 6 claims six
  // bytes, but the five before it are 7.
  const Case cases[] = {
      {"ABCDEF\x02\x02", true, "ABCDEF"},
      {"\x08\x08\x08\x08\x08\x08\x08\x08", true, ""},
      {"ABCDEFG\x02", false, ""},  // the byte before the last is not a pad byte
      {"ABCDEFG\x09", false, ""},  // longer than a block
      {std::string_view("ABCDEFG\0", 8), false, ""},
      {"A\x07\x07\x07\x07\x07\x07\x06", false, ""},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> cipher =
        DesCbc::Encrypt(Bytes(c.lastBlock), kStandardKey, kStandardKey);
    // A CBC block deciphers from itself and the block before it, so dropping the second block does
    // not disturb the first.
    cipher.resize(DesCbc::kBlockSize);
    if (c.valid) {
      EXPECT_EQ(DesCbc::Decrypt(cipher, kStandardKey, kStandardKey), Bytes(c.plain));
    } else {
      EXPECT_THROW(DesCbc::Decrypt(cipher, kStandardKey, kStandardKey), CipherDataError);
    }
  }
}

TEST(DesCbcCipherTest, PartialOrMissingBlocksDoNotDecipher) {
  EXPECT_THROW(DecryptText("QUJD", kStandardKey, kStandardKey), CipherDataError);  // 3 bytes
  EXPECT_THROW(DesCbc::Decrypt({}, kStandardKey, kStandardKey), CipherDataError);
  // White space is skipped in decoding, so this text holds no bytes. It is not empty itself,
  // though, so it misses the early return for empty text and fails as a cipher without blocks.
  EXPECT_THROW(DecryptText(" \n", kStandardKey, kStandardKey), CipherDataError);
}

TEST(DesCbcCipherTest, WrongKeyFailsThePaddingCheck) {
  // With this pair the padding check catches the wrong key (a wrong key can, rarely, pass).
  const std::string text = EncryptText("hello", kStandardKey, kStandardKey);
  // Eight bytes and not weak, so this key passes the key check and the failure comes from the
  // padding.
  const std::vector<std::uint8_t> other = Bytes("otherkey");
  EXPECT_THROW(DecryptText(text, other, other), CipherDataError);
}

TEST(Base64Test, AcceptsOnlyPaddedStandardBase64) {
  EXPECT_EQ(Base64::Decode("HdqF QiD7\r\nR2c=\n"), Base64::Decode("HdqFQiD7R2c="));
  EXPECT_EQ(Base64::Decode(""), std::vector<std::uint8_t>{});
  // In "QR==" the R stands for 17, binary 010001. Its low four bits belong to no byte and must be
  // zero, otherwise "QQ==" and "QR==" would both decode to "M" and one value would have two
  // spellings. The entry with - and _ uses the URL alphabet, which is not accepted.
  const std::string_view malformed[] = {"HdqFQiD7R2c", "HdqFQiD7R2c==", "Hdq*QiD7",
                                        "QQ==QQ==",    "QR==",          "Q===",
                                        "=",           "HdqF-_D7",      "\xC3\xA4QQ="};
  for (std::string_view text : malformed) {
    EXPECT_THROW(Base64::Decode(text), Base64FormatError) << text;
  }
  EXPECT_THROW(DecryptText("not base64!", kStandardKey, kStandardKey), Base64FormatError);
}

TEST(Base64Test, EncodesWithPaddingOnOneLine) {
  EXPECT_EQ(Base64::Encode(Bytes("M")), "TQ==");
  EXPECT_EQ(Base64::Encode(Bytes("Ma")), "TWE=");
  EXPECT_EQ(Base64::Encode(Bytes("Man")), "TWFu");
  // Sixty bytes give 80 characters, more than the 76 at which MIME encoders break a line, so
  // wrapping would show here.
  EXPECT_EQ(Base64::Encode(std::vector<std::uint8_t>(60, 0xFF)).find('\n'), std::string::npos);
}

TEST(Utf8BytesTest, ByteOrderMarkIsSkippedAndInvalidBytesReplaced) {
  EXPECT_EQ(TextFromUtf8(Bytes("\xEF\xBB\xBFhi")), "hi");
  // The literal is split because a hex escape takes in every hex digit that follows, and b is one.
  EXPECT_EQ(TextFromUtf8(Bytes("a\xFF"
                               "b")),
            "a\xEF\xBF\xBD"
            "b");
  // 0xC3 opens a two-byte sequence that never completes, so it becomes U+FFFD, the bytes EF BF BD.
  EXPECT_EQ(Utf8Bytes("a\xC3"), Bytes("a\xEF\xBF\xBD"));
  EXPECT_EQ(Utf8Bytes("\xEF\xBB\xBFhi"), Bytes("\xEF\xBB\xBFhi")) << "a BOM in a text is kept";
}

}  // namespace
}  // namespace Zarn::Core::Security
