/*
 * Checks that mail is not sent over an unencrypted connection, that malformed recipients are
 * refused, and that secrets stay out of errors and logs. A scripted server on the loopback address
 * plays the mail host and records what the client says, so the first test can search the
 * conversation for things that must not be there. The other tests need no server: they look at the
 * returned task or at the loaded settings.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/log/log_capture.h"
#include "engine/platform/file.h"
#include "engine/platform/smtp_client.h"
#include "loopback_servers.h"
#include "platform_test_support.h"

namespace engine {
namespace {

using testing_support::PlatformTest;
using testing_support::ScriptedTcpServer;

class SmtpClientTest : public PlatformTest {
 protected:
  // A valid message for the tests to alter in one respect; its body text is what the first test
  // looks for in the traffic and the log.
  static MailMessage Message() {
    MailMessage message;
    message.from = "app@example.org";
    message.to = {"support@example.org"};
    message.replyTo = {"parent@example.org"};
    message.subject = "Feedback";
    message.body = "my private message";
    message.attachment = MailAttachment{"2024.03.05.14-07-09.dump", Bytes{1, 2, 3}};
    return message;
  }
};

// A mail server that offers login but no STARTTLS: a client that sends in the clear must not
// get past the greeting.
ScriptedTcpServer::Conversation PlainTextMailServer() {
  // Both captures live on between calls, hence `mutable`. `received` holds the conversation so far
  // and `handled` is the offset after the last complete line. With "EHLO a\r\nQU" the line ends at
  // 6, `handled` becomes 8, and "QU" waits for its rest.
  return [greeted = false, handled = std::size_t{0}](const std::string& received,
                                                     bool& close) mutable {
    std::string reply;
    if (!greeted) {
      greeted = true;
      reply += "220 mail.test ESMTP\r\n";
    }
    std::size_t end;
    while ((end = received.find("\r\n", handled)) != std::string::npos) {
      const std::string line = received.substr(handled, end - handled);
      handled = end + 2;
      if (line.starts_with("EHLO") || line.starts_with("HELO")) {
        // The dash after 250 marks a reply that goes on; the space marks its last line. Login is
        // offered here, STARTTLS is not.
        reply += "250-mail.test\r\n250 AUTH PLAIN LOGIN\r\n";
      } else if (line.starts_with("QUIT")) {
        reply += "221 bye\r\n";
        close = true;
      } else {
        // Login and envelope commands are accepted as well, so a client that carried on would meet
        // no refusal and would leave its traces in received().
        reply += "250 ok\r\n";
      }
    }
    return reply;
  };
}

TEST_F(SmtpClientTest, AServerWithoutTlsIsRefusedBeforeTheLoginOrTheMail) {
  ScriptedTcpServer server(PlainTextMailServer());
  SmtpSettings settings{"127.0.0.1", server.port(), "app@example.org", "hunter2-secret", false};
  LogCapture log;
  // The client is a temporary that is gone after this statement, so the running send cannot rely
  // on it.
  Task<void> send = SmtpClient(settings).SendAsync(Message());
  ASSERT_TRUE(PumpUntil([&] { return send.IsCompleted(); }));

  ASSERT_TRUE(send.IsFaulted());
  try {
    send.Result();
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()).find("hunter2"), std::string::npos);
  }
  const std::string seen = server.received();
  // The greeting exchange must have happened, or the absences checked below would prove nothing.
  EXPECT_NE(seen.find("EHLO"), std::string::npos);
  EXPECT_EQ(seen.find("AUTH"), std::string::npos);
  EXPECT_EQ(seen.find("MAIL FROM"), std::string::npos);
  EXPECT_EQ(seen.find("private message"), std::string::npos);
  for (const LogRecord& record : log.Records()) {
    EXPECT_EQ(record.message.find("hunter2"), std::string::npos);
    EXPECT_EQ(record.message.find("private message"), std::string::npos);
  }
}

TEST_F(SmtpClientTest, AddressesThatWouldBreakTheEnvelopeAreRejected) {
  SmtpSettings settings{"127.0.0.1", 25, "user", "secret", false};
  // No at sign, a line break that would start a second RCPT command, ready-made angle brackets,
  // and two addresses in one entry.
  for (const char* bad : {"no-at-sign", "a@b.c\r\nRCPT TO:<x@y.z>", "<a@b.c>", "a@b.c, d@e.f"}) {
    SCOPED_TRACE(bad);
    MailMessage message = Message();
    message.to = {bad};
    Task<void> send = SmtpClient(settings).SendAsync(message);
    // Checked without pumping a frame: the task is already faulted when SendAsync returns.
    ASSERT_TRUE(send.IsFaulted());
    EXPECT_THROW(send.Result(), std::invalid_argument);
  }
  MailMessage noRecipient = Message();
  noRecipient.to.clear();
  EXPECT_THROW(SmtpClient(settings).SendAsync(noRecipient).Result(), std::invalid_argument);
}

TEST_F(SmtpClientTest, SettingsComeFromTheSettingsFileAndErrorsNeverQuoteIt) {
  const auto path = root() / "smtp.json";
  File::WriteAllText(path, R"({"host":"smtp.example.org","username":"app","password":"s3cret"})");
  SmtpSettings settings = SmtpSettings::Load(path);
  EXPECT_EQ(settings.host, "smtp.example.org");
  // The file names no port, so 587 is the default, without implicit TLS; port 465 below switches
  // implicit TLS on by itself.
  EXPECT_EQ(settings.port, 587);
  EXPECT_EQ(settings.password, "s3cret");
  EXPECT_FALSE(settings.implicitTls);

  File::WriteAllText(path, R"({"host":"smtp.example.org","port":465,"password":"s3cret"})");
  EXPECT_TRUE(SmtpSettings::Load(path).implicitTls);

  // No host, a host with a slash, a port that is text, and content that is not JSON at all. Each
  // contains the password, so an error that quoted its input would be caught.
  for (const char* text : {R"({"password":"s3cret"})", R"({"host":"a/b","password":"s3cret"})",
                           R"({"host":"h","port":"x","password":"s3cret"})", "s3cret"}) {
    SCOPED_TRACE(text);
    File::WriteAllText(path, text);
    try {
      SmtpSettings::Load(path);
      ADD_FAILURE() << "expected an error";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(std::string(error.what()).find("s3cret"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace engine
