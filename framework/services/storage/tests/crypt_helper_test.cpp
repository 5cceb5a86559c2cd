/*
 * Pins down how CryptHelper builds its keys, which settings it refuses and what each way of
 * decrypting does with bad input. The tests set the device id through the fixture or DeviceInfo,
 * then compare the key both as text and as bytes, since the two can differ. The fixture's log
 * shows which failures were written down and which went to the caller.
 */
#include "framework/services/storage/crypt_helper.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/services/core/des_cbc_cipher.h"
#include "storage_fixture.h"

namespace Zarn::Storage {
namespace {

using Zarn::Core::Security::Base64FormatError;
using Zarn::Core::Security::CipherKeyError;

class CryptHelperTest : public testing::StorageTest {};

// Copies the chars one for one with no encoding step, so the expected keys are spelled in ASCII.
std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST_F(CryptHelperTest, PerDeviceKeyIsPrefixAndFourDeviceCharacters) {
  struct Case {
    std::string id;
    std::string key;
    std::vector<std::uint8_t> bytes;
  };
  // The key is the prefix plus the first four characters of the id, filled up with '0': "ab" gives
  // Zrn1ab00. The Cyrillic id is cut by characters, not by UTF-8 bytes, and each of its letters
  // becomes one '?', which keeps the key at the eight bytes DES needs.
  const Case cases[] = {
      {"a1b2c3d4e5f6", "Zrn1a1b2", Bytes("Zrn1a1b2")},
      {"ab", "Zrn1ab00", Bytes("Zrn1ab00")},
      {"a", "Zrn1a000", Bytes("Zrn1a000")},
      {"ёжик-42", "Zrn1ёжик", Bytes("Zrn1????")},
  };
  for (const Case& c : cases) {
    UseDevice(c.id);
    EXPECT_EQ(CryptHelper::key(), c.key) << c.id;
    EXPECT_EQ(CryptHelper::defaultBytesKey(), c.bytes) << c.id;
  }
}

TEST_F(CryptHelperTest, KeyBytesAreFixedForTheRunWhileTheKeyTextIsBuiltEachTime) {
  // This first call fixes the bytes; the change of id below then shows only in key().
  const std::vector<std::uint8_t> first = CryptHelper::defaultBytesKey();
  engine::DeviceInfo::SetConfiguredId("ffff0000");
  EXPECT_EQ(CryptHelper::key(), "Zrn1ffff");
  EXPECT_EQ(CryptHelper::defaultBytesKey(), first);
}

TEST_F(CryptHelperTest, SettingsChangeTheKeysAndRefuseWrongShapes) {
  CryptHelper::Configure({"Qx7!mK2p", "Ab#9", '*'});
  engine::DeviceInfo::SetConfiguredId("z");
  // The id has one character, so three fillers follow it.
  EXPECT_EQ(CryptHelper::key(), "Ab#9z***");
  EXPECT_EQ(CryptHelper::stdKey(), "Qx7!mK2p");

  // Each entry breaks one rule: a standard key of five characters, one of nine, one with a control
  // character, then a prefix of three characters, a prefix with a non-ASCII byte, and a line break
  // as filler.
  const CryptSettings wrong[] = {
      {"short", "Zrn1", '0'},   {"k2wrtm9bb", "Zrn1", '0'},   {"k2wrtm9\x01", "Zrn1", '0'},
      {"k2wrtm9b", "Zrn", '0'}, {"k2wrtm9b", "Zrn\xC3", '0'}, {"k2wrtm9b", "Zrn1", '\n'},
  };
  for (const CryptSettings& settings : wrong) {
    EXPECT_THROW(CryptHelper::Configure(settings), std::invalid_argument);
  }
  EXPECT_EQ(CryptHelper::stdKey(), "Qx7!mK2p") << "a refused setting changes nothing";
}

TEST_F(CryptHelperTest, StandardKeyKnownAnswer) {
  const std::vector<std::uint8_t> standard = CryptHelper::KeyBytes(CryptHelper::stdKey());
  EXPECT_EQ(CryptHelper::stdKey(), "k2wrtm9b");
  // Five bytes of text fill one eight-byte block, which makes twelve Base64 characters. A change
  // of cipher mode or padding would fail here, and would also leave files already stored
  // unreadable.
  EXPECT_EQ(CryptHelper::Encrypt("hello", standard), "HdqFQiD7R2c=");
  EXPECT_EQ(CryptHelper::Decrypt("HdqFQiD7R2c=", standard, standard), "hello");
  EXPECT_EQ(CryptHelper::Encrypt(""), "");
}

TEST_F(CryptHelperTest, DecryptWithAGivenKeyPassesOnlyFormatAndKeyFailures) {
  const std::vector<std::uint8_t> other = Bytes("otherkey");
  const std::string text = CryptHelper::Encrypt("Привет");
  EXPECT_EQ(CryptHelper::Decrypt(text, CryptHelper::defaultBytesKey()), "Привет");
  EXPECT_EQ(CryptHelper::Decrypt(text, other), "") << "a wrong key reads as the empty text";
  // The empty text is answered before the key is checked, so even a key of three bytes raises
  // nothing.
  EXPECT_EQ(CryptHelper::Decrypt("", Bytes("bad")), "");
  EXPECT_THROW(CryptHelper::Decrypt("not base64!", other), Base64FormatError);
  EXPECT_THROW(CryptHelper::Decrypt(text, Bytes("7-bytes")), CipherKeyError);
  EXPECT_THROW(CryptHelper::Encrypt("x", Bytes("7-bytes")), CipherKeyError);
  EXPECT_EQ(log.Count(engine::LogLevel::Exception), 0u);
}

TEST_F(CryptHelperTest, DecryptWithTheDeviceKeyNeverThrowsAndLogsWhatReachesIt) {
  // Bytes that do not decipher already read as "" one level down; what is left to log is a
  // malformed text.
  const std::string foreign = CryptHelper::Encrypt("{}", Bytes("otherkey"));
  struct Case {
    std::string text;
    std::size_t exceptions;
  };
  // The last text is well-formed Base64, but its four characters hold three bytes, less than one
  // cipher block, so it reads as empty without a logged failure.
  const Case cases[] = {{"not base64!", 1}, {foreign, 0}, {"QUJD", 0}};
  for (const Case& c : cases) {
    // Cleared for each case, so the count below belongs to this text alone.
    log.Clear();
    EXPECT_EQ(CryptHelper::Decrypt(c.text), "") << c.text;
    EXPECT_EQ(log.Count(engine::LogLevel::Exception), c.exceptions) << c.text;
  }
  for (const engine::LogRecord& record : log.Records()) {
    EXPECT_EQ(record.message.find("Zrn1"), std::string::npos) << "no key in the log";
  }
}

}  // namespace
}  // namespace Zarn::Storage
