/*
 * Checks text encryption: the stored Base64 form, round trips between objects sharing a key, and
 * two ways of failing. Decrypt answers a failure with empty text and one logged exception, whereas
 * Encrypt lets CipherKeyError reach its caller. The fixture captures the log so that tests can
 * count those exceptions.
 */
#include "framework/services/core/crypto.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/log/log.h"
#include "engine/log/log_capture.h"
#include "framework/services/core/des_cbc_cipher.h"

namespace Zarn::Core::Security {
namespace {

class CryptoTest : public ::testing::Test {
 protected:
  // The stderr switch is shared by the whole process, so the destructor has to turn it back on for
  // later tests.
  CryptoTest() { engine::Log::SetStderrEnabled(false); }
  ~CryptoTest() override { engine::Log::SetStderrEnabled(true); }

  engine::LogCapture _log;
};

TEST_F(CryptoTest, EnciphersToTheStoredTextFormat) {
  const Crypto crypto("k2wrtm9b");
  EXPECT_EQ(crypto.Encrypt("hello"), "HdqFQiD7R2c=");
  // Padding fills whole 8-byte blocks: 3 bytes become 8, or 12 Base64 characters, while 8 bytes
  // gain an extra block, making 16 bytes or 24 characters.
  EXPECT_EQ(crypto.Encrypt("abc").size(), 12u);
  EXPECT_EQ(crypto.Encrypt("abcdefgh").size(), 24u);
  EXPECT_EQ(crypto.Encrypt(""), "");
  EXPECT_EQ(crypto.Decrypt(""), "");
}

TEST_F(CryptoTest, ObjectsWithTheSameKeyReadEachOther) {
  const Crypto writer("s3cr3tK!");
  const Crypto reader("s3cr3tK!");
  for (std::string_view text : {"x", "Привет, мир", "🦔🌲", R"({"a":1})"}) {
    EXPECT_EQ(reader.Decrypt(writer.Encrypt(text)), text);
    EXPECT_EQ(writer.Decrypt(writer.Encrypt(text)), text) << "usable any number of times";
  }
  EXPECT_EQ(_log.Count(engine::LogLevel::Exception), 0u);
}

TEST_F(CryptoTest, DecryptFailuresGiveEmptyTextAndOneLoggedException) {
  const std::string good = Crypto("k2wrtm9b").Encrypt("hello");
  struct Case {
    std::string_view name;
    std::string_view key;
    std::string text;
  };
  // The damaged text is valid Base64 but decodes to only 3 bytes, less than one 8-byte block.
  const Case cases[] = {
      {"not Base64", "k2wrtm9b", "not base64!"},
      {"wrong key", "otherkey", good},
      {"damaged", "k2wrtm9b", "QUJD"},
      {"key too short", "short", good},
      {"weak key", "\x01\x01\x01\x01\x01\x01\x01\x01", good},
  };
  for (const Case& c : cases) {
    // Cleared so that the single exception counted below belongs to this case alone.
    _log.Clear();
    EXPECT_EQ(Crypto(c.key).Decrypt(c.text), "") << c.name;
    EXPECT_EQ(_log.Count(engine::LogLevel::Exception), 1u) << c.name;
    for (const engine::LogRecord& record : _log.Records()) {
      EXPECT_EQ(record.message.find("k2wrtm9b"), std::string::npos) << "no key in the log";
    }
  }
}

TEST_F(CryptoTest, EncryptLetsKeyFailuresThrough) {
  EXPECT_THROW(Crypto("short").Encrypt("hello"), CipherKeyError);
  EXPECT_THROW(Crypto("\x1F\x1F\x1F\x1F\x0E\x0E\x0E\x0E").Encrypt("hello"), CipherKeyError);
  EXPECT_THROW(Crypto("\x01\x1F\x01\x1F\x01\x0E\x01\x0E").Encrypt("hello"), CipherKeyError);
  EXPECT_NO_THROW(Crypto("short").Encrypt("")) << "nothing is enciphered for the empty text";
}

TEST_F(CryptoTest, KeyCharactersOutsideAsciiBecomeQuestionMarks) {
  // The last letter takes two bytes in UTF-8 yet becomes one question mark, which keeps the key at
  // eight characters.
  EXPECT_EQ(Crypto("k2wrtm9ü").Encrypt("hello"), Crypto("k2wrtm9?").Encrypt("hello"));
}

}  // namespace
}  // namespace Zarn::Core::Security
