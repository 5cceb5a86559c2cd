/*
 * Checks how user feedback travels from the form to a support service, as a SOAP post or by mail.
 * The pure steps come first: the request document, the HTML rendered from a template, the split of
 * a dump's name, and the reading of the reply. The send tests then run these steps together,
 * pumping engine frames until the task completes, against a loopback server or a fake transport.
 * An acceptance answers true; refused, failed, stalled and oversized exchanges answer false, and a
 * send without a template ends faulted. The logs are checked too, since the user's text and the
 * mail password must stay out of them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <regex>

#include "engine/platform/device_info.h"
#include "framework/services/network/add_comments_request_runner.h"
#include "framework/services/network/feedback_brimwell_config.h"
#include "framework/services/network/feedback_message.h"
#include "framework/services/network/feedback_smtp_config.h"
#include "network_fixture.h"

namespace Zarn::Brimwell {
namespace {

using Users::UserSaves::FeedbackArgs;
using Zarn::testing::ClosedPort;
using Zarn::testing::LoopbackHttpServer;

// Serves two roles: the path that ForHosts must append to the first host, and the route the
// loopback servers listen on.
constexpr const char* kEndpointPath = "/usp_global/ws_mob/BrimwellIntegration_1_0_0_1.orvws";
// Holds the second host passed to ForHosts, web.test, so tests that compare the namespace or the
// SOAPAction header must pass that same host.
constexpr const char* kNamespace =
    "http://web.test/OrvanNimbus/Brimwell/SupportServiceData/1.0.0.1";

// The parameters run body, comment, mail, so that a test can change the body alone, while the
// FeedbackArgs constructor takes mail, subject, body, comment, dump. The subject is fixed to "Hi",
// and the dump's three bytes give the Size of 3 seen in the posted document.
FeedbackArgs Args(std::string body = "Hello", std::string comment = "os: X\n\r",
                  std::string mail = "kid@example.org") {
  return FeedbackArgs(std::move(mail), "Hi", std::move(body), std::move(comment),
                      {"2024.03.05.14-07-09.dump", {0x01, 0x02, 0x03}});
}

// Inserts the inner text unescaped, so it must be well-formed XML; otherwise a test of the reply's
// meaning would turn into a test of the parser.
std::string SoapReply(const std::string& inner) {
  return R"(<?xml version="1.0" encoding="utf-8"?><soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/"><soap:Body>)" +
         inner + "</soap:Body></soap:Envelope>";
}

// Used both as a reply that servers send and as raw material for the cut-off and flooded replies
// below.
const std::string kAccepted =
    SoapReply(std::string("<addCommentsResponse xmlns=\"") + kNamespace +
              "\"><addCommentsResult>true</addCommentsResult></addCommentsResponse>");

TEST(AddCommentsBodyTest, TheDocumentHasTheServicesElementsInOrder) {
  AddCommentsRequestRunner runner(
      Wsdl::BrimwellServiceSettings::ForHosts("support.test", "web.test"));
  EXPECT_EQ(runner.settings().endpoint, std::string("https://support.test") + kEndpointPath);
  EXPECT_EQ(runner.settings().serviceNamespace, kNamespace);

  // The arguments are address, subject, HTML and file. The subject and HTML carry `<`, `&` and a
  // bare CR, which XML needs written in escaped form.
  const std::string body =
      runner.BuildBody("kid@example.org", "[Tuffin] Hi <3", "<p>a & b</p>\r<p/>",
                       Wsdl::BrimwellFileInfo("2024.03.05.14-07-09", ".dump", {1, 2, 3}));
  // The file Id differs from request to request, so it is read out of the body first and spliced
  // into the expected text. The pattern also fixes its form: lower-case hex in groups of
  // 8-4-4-4-12.
  std::smatch id;
  ASSERT_TRUE(std::regex_search(
      body, id,
      std::regex("<Id>([0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12})</Id>")))
      << body;
  // Compares the whole document, so element order, indentation and the empty UserID and IncidentID
  // elements all count. The data is base64: bytes 1, 2, 3 make 24 bits, which split into 0, 16, 8,
  // 3 and read AQID, with no padding. The CR is written as `&#13;` because an XML parser turns a
  // literal CR into LF.
  const std::string expected = std::string(R"(<?xml version="1.0" encoding="utf-8"?>
<soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:xsd="http://www.w3.org/2001/XMLSchema">
  <soap:Body>
    <addComments xmlns=")") + kNamespace +
                               R"(">
      <UserID />
      <IncidentID />
      <Name>[Tuffin] Hi &lt;3</Name>
      <HTMLText>&lt;p&gt;a &amp; b&lt;/p&gt;&#13;&lt;p/&gt;</HTMLText>
      <CreateIncident>true</CreateIncident>
      <Files>
        <Files>
          <Name>2024.03.05.14-07-09</Name>
          <Id>)" + id[1].str() +
                               R"(</Id>
          <Data>AQID</Data>
          <Extension>.dump</Extension>
          <Size xsi:type="xsd:int">3</Size>
        </Files>
      </Files>
      <ApplicationCode>0</ApplicationCode>
      <UserEmail>kid@example.org</UserEmail>
    </addComments>
  </soap:Body>
</soap:Envelope>
)";
  EXPECT_EQ(body, expected);

  // A parser reads the user's text back exactly.
  pugi::xml_document parsed;
  ASSERT_TRUE(parsed.load_string(body.c_str()));
  EXPECT_STREQ(
      parsed.document_element().child("soap:Body").child("addComments").child_value("HTMLText"),
      "<p>a & b</p>\r<p/>");
}

TEST(AddCommentsBodyTest, EachRequestGetsItsOwnFileIdAndTextXmlCannotCarryIsDropped) {
  AddCommentsRequestRunner runner(
      Wsdl::BrimwellServiceSettings::ForHosts("support.test", "web.test"));
  const Wsdl::BrimwellFileInfo info("d", ".dump", {});
  // Both envelopes come from the same file info, so the differing Ids must be made while the
  // envelope is built and not carried by the info.
  const Models::Envelope first = runner.BuildEnvelope("", "s", "h", info);
  const Models::Envelope second = runner.BuildEnvelope("", "s", "h", info);
  EXPECT_NE(first.body.addComments.Files.at(0).Id, second.body.addComments.Files.at(0).Id);
  EXPECT_EQ(first.body.addComments.Files.at(0).Size, 0);

  // U+0007 has no legal form in XML 1.0, not even as a character reference, so it is dropped. The
  // byte C3 opens a two-byte UTF-8 sequence, but a space follows instead of a continuation byte;
  // it becomes U+FFFD, written EF BF BD, and the space stays.
  const std::string body = runner.BuildBody("", "bell\x07", "bad \xC3 byte", info);
  EXPECT_THAT(body, ::testing::HasSubstr("<UserEmail />"))
      << "an empty address is an empty element";
  EXPECT_THAT(body, ::testing::HasSubstr("<Name>bell</Name>"));
  EXPECT_THAT(body, ::testing::HasSubstr("<HTMLText>bad \xEF\xBF\xBD byte</HTMLText>"));
}

// The configuration is an engine object, so these run in an engine too.
using FeedbackHtmlTest = engine::testing::TestEngine;

TEST_F(FeedbackHtmlTest, TheMessageAndCommentAreRenderedIntoTheTemplate) {
  FeedbackBrimwellConfig config;
  // The `$title` placeholder receives this name, not the subject of the feedback.
  config.SetAppName("Tuffin & Co");
  config.SetHtmlFormat("<h1>$title</h1><div>$container</div><pre>$comment</pre>");
  struct Case {
    const char* name;
    const char* body;
    const char* comment;
    const char* html;
  };
  // User text is escaped, yet the `<p/>` breaks made from its line ends stay real tags. In the
  // message an LF, or an LF CR pair, becomes one `<p/>`, while a CR before the LF is kept:
  // "a\r\nb" gives a, CR, `<p/>`, b. In the comment, line ends turn into visible backslash
  // sequences instead. The last case pins the order of replacement: the comment goes in before
  // `$container` is filled, so a placeholder typed in the comment is filled as well.
  const Case cases[] = {
      {"CR LF line ends keep the CR", "a\r\nb", "",
       "<h1>Tuffin &amp; Co</h1><div>a\r<p/>b</div><pre></pre>"},
      {"bare LF line ends", "a\nb\n", "",
       "<h1>Tuffin &amp; Co</h1><div>a<p/>b<p/></div><pre></pre>"},
      {"LF CR is one break", "a\n\rb", "", "<h1>Tuffin &amp; Co</h1><div>a<p/>b</div><pre></pre>"},
      {"two comment lines become one", "m", "os: X\n\rdevice: Y\n\r",
       "<h1>Tuffin &amp; Co</h1><div>m</div><pre>os: X\\n\\rdevice: Y\\n\\r</pre>"},
      {"user text is escaped", "<script>alert('x')</script>", "device: <b>",
       "<h1>Tuffin &amp; "
       "Co</h1><div>&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;</div><pre>device: "
       "&lt;b&gt;</pre>"},
      {"a comment holding the content placeholder gets the message too", "m", "see $container",
       "<h1>Tuffin &amp; Co</h1><div>m</div><pre>see m</pre>"},
  };
  // One config renders the cases in turn, so rendering must leave the stored template as it was.
  for (const Case& c : cases) {
    EXPECT_EQ(config.RenderHtml(Args(c.body, c.comment)), c.html) << c.name;
  }
  config.SetHtmlFormat("<div>$container</div>");
  EXPECT_EQ(config.RenderHtml(Args("m", "not sent")), "<div>m</div>")
      << "no comment placeholder, no comment";
  // The `&` stays raw here, since the subject is escaped later, when the request document is
  // written; escaping it twice would show the user's text garbled.
  EXPECT_EQ(config.FormatSubject(Args()), "[Tuffin & Co] Hi");
}

TEST_F(FeedbackHtmlTest, TheDumpNameSplitsIntoNameAndExtension) {
  struct Case {
    const char* dumpName;
    const char* name;
    const char* ext;
  };
  // The split falls at the last dot, so the dots inside the date stay in the name. A trailing dot
  // is lost and gives an empty extension, unlike std::filesystem's extension(), which would return
  // ".". A directory part is dropped.
  const Case cases[] = {{"2024.03.05.14-07-09.dump", "2024.03.05.14-07-09", ".dump"},
                        {"plain", "plain", ""},
                        {"trailing.", "trailing", ""},
                        {"dir/x.dump", "x", ".dump"}};
  for (const Case& c : cases) {
    const FeedbackArgs args("m", "s", "b", "c", {c.dumpName, {7, 7}});
    const Wsdl::BrimwellFileInfo info = FeedbackBrimwellConfig::FileInfoOf(args);
    EXPECT_EQ(info.name(), c.name) << c.dumpName;
    EXPECT_EQ(info.ext(), c.ext) << c.dumpName;
    EXPECT_EQ(info.bytes().size(), 2u);
  }
}

TEST(SoapReplyTest, OnlyAResponseWhoseResultIsTrueIsAcceptance) {
  struct Case {
    const char* name;
    std::string reply;
    bool accepted;
  };
  // The envelope must be in the SOAP namespace, but the response elements may have another prefix
  // or namespace, and blanks around the result are ignored. The word true counts only as the whole
  // result: inside "untrue", in an XML comment or in a fault string it does not, and a fault
  // outweighs an accepted result beside it. Cutting ten characters from the accepted reply leaves
  // it ending in `</soap`, which no longer parses.
  const Case cases[] = {
      {"result true", kAccepted, true},
      {"prefixed, with a header and blanks",
       R"(<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/"><s:Header/><s:Body><r:addCommentsResponse xmlns:r="urn:x"><r:addCommentsResult> true </r:addCommentsResult></r:addCommentsResponse></s:Body></s:Envelope>)",
       true},
      {"result false",
       SoapReply("<addCommentsResponse><addCommentsResult>false</addCommentsResult></"
                 "addCommentsResponse>"),
       false},
      {"true inside another word",
       SoapReply("<addCommentsResponse><addCommentsResult>untrue</addCommentsResult></"
                 "addCommentsResponse>"),
       false},
      {"true elsewhere",
       SoapReply("<addCommentsResponse><addCommentsResult>false</addCommentsResult></"
                 "addCommentsResponse><!-- true -->"),
       false},
      {"a fault",
       SoapReply("<soap:Fault><faultcode>soap:Server</faultcode><faultstring>true</faultstring></"
                 "soap:Fault>"),
       false},
      {"a fault beside a response",
       SoapReply("<addCommentsResponse><addCommentsResult>true</addCommentsResult></"
                 "addCommentsResponse><soap:Fault/>"),
       false},
      {"not SOAP",
       "<addCommentsResponse><addCommentsResult>true</addCommentsResult></addCommentsResponse>",
       false},
      {"another envelope namespace",
       R"(<soap:Envelope xmlns:soap="urn:other"><soap:Body><addCommentsResponse><addCommentsResult>true</addCommentsResult></addCommentsResponse></soap:Body></soap:Envelope>)",
       false},
      {"plain text", "true", false},
      {"empty", "", false},
      {"cut off", kAccepted.substr(0, kAccepted.size() - 10), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsAcceptedReply(c.reply), c.accepted) << c.name;
  }
}

// Call Sender before Send: it supplies the endpoint, the time-out and the template, and a config
// without a template makes the task fault instead of answering.
class FeedbackSendTest : public Zarn::testing::NetworkTest {
 protected:
  // The first host is a placeholder because the endpoint is replaced whole. The second still
  // matters, since the namespace and the SOAPAction header are made from it. The `|` in the
  // template shows where the message ends and the comment begins.
  FeedbackBrimwellConfig& Sender(const std::string& endpoint, int timeoutSeconds = 30) {
    Wsdl::BrimwellServiceSettings service =
        Wsdl::BrimwellServiceSettings::ForHosts("unused", "web.test");
    service.endpoint = endpoint;
    service.timeoutSeconds = timeoutSeconds;
    _sender.SetAppName("Tuffin");
    _sender.SetHtmlFormat("<html>$container|$comment</html>");
    _sender.SetService(service);
    return _sender;
  }
  // Drives the task from the test's own thread, stepping frames until it completes or PumpUntil
  // gives up after ten seconds.
  bool Send(FeedbackArgs args) {
    engine::Task<bool> sent = _sender.Send(std::move(args));
    EXPECT_TRUE(PumpUntil([&] { return sent.IsCompleted(); }));
    return sent.Result();
  }
  // No log line may carry the user's address or message.
  void ExpectNoPrivateTextLogged() {
    // These are the texts the tests pass in through Args, so the check proves something only after
    // a send that used them.
    for (const engine::LogRecord& record : logs().Records()) {
      EXPECT_THAT(record.message, ::testing::Not(::testing::HasSubstr("kid@example.org")))
          << record.message;
      EXPECT_THAT(record.message, ::testing::Not(::testing::HasSubstr("secret message")))
          << record.message;
    }
  }

 private:
  FeedbackBrimwellConfig _sender;
};

TEST_F(FeedbackSendTest, TheServiceGetsASoapPostAndItsAcceptanceAnswersTrue) {
  LoopbackHttpServer server([](httplib::Server& routes, LoopbackHttpServer& self) {
    routes.Post(kEndpointPath,
                [&self](const httplib::Request& request, httplib::Response& response) {
                  // Recorded before the reply goes out, so by the time Send returns, Last holds
                  // this request.
                  self.Record(request);
                  response.set_content(kAccepted, "text/xml; charset=utf-8");
                });
  });
  Sender(server.Url(kEndpointPath));
  EXPECT_TRUE(Send(Args("secret message")));

  const httplib::Request request = server.Last();
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.get_header_value("Content-Type"), "text/xml; charset=utf-8");
  // The double quotes are part of the header's value, as SOAP 1.1 asks for.
  EXPECT_EQ(request.get_header_value("SOAPAction"),
            std::string("\"") + kNamespace + "#BrimwellIntegration_1_0_0_1:addComments\"");
  pugi::xml_document body;
  ASSERT_TRUE(body.load_string(request.body.c_str()));
  const pugi::xml_node addComments =
      body.document_element().child("soap:Body").child("addComments");
  EXPECT_STREQ(addComments.child_value("Name"), "[Tuffin] Hi");
  // The parser has undone the XML escaping, so this is the rendered HTML itself. The comment's LF
  // CR shows up as four visible characters.
  EXPECT_STREQ(addComments.child_value("HTMLText"), "<html>secret message|os: X\\n\\r</html>");
  EXPECT_STREQ(addComments.child_value("UserEmail"), "kid@example.org");
  EXPECT_STREQ(addComments.child("Files").child("Files").child_value("Extension"), ".dump");
  EXPECT_STREQ(addComments.child("Files").child("Files").child_value("Size"), "3");

  // The Id sent in the document also labels the log lines, which lets a logged send be matched to
  // its request. The logged size must equal the body length the server received.
  const std::string id = addComments.child("Files").child("Files").child_value("Id");
  EXPECT_TRUE(logs().Contains(engine::LogLevel::Info, "addComments " + id + ": posting " +
                                                          std::to_string(request.body.size()) +
                                                          " bytes to " +
                                                          server.Url(kEndpointPath)));
  EXPECT_TRUE(logs().Contains(engine::LogLevel::Info, "addComments " + id + ": accepted"));
  ExpectNoPrivateTextLogged();
}

TEST_F(FeedbackSendTest, FaultsErrorsAndOtherRepliesAnswerFalse) {
  // Must be in place before the first send. The transport is owned by the engine's
  // current-transport slot, so this reference is only borrowed.
  engine::FakeWebTransport& fake = UseFakeTransport();
  struct Case {
    const char* name;
    engine::FakeWebResponse reply;
    const char* logged;
  };
  // The fault string is "true" on purpose: a search for that word in the reply would take the
  // fault for an acceptance.
  const std::string fault = SoapReply(
      "<soap:Fault><faultcode>soap:Server</faultcode><faultstring>true</faultstring></soap:Fault>");
  // The network error case also carries status 200 and must still be logged as a network error, so
  // the error has to be looked at ahead of the status. A 500 is reported by its status, and a 200
  // whose body is no acceptance as not accepted.
  const Case cases[] = {
      {"SOAP fault with HTTP 500", {500, {}, fault, 0, std::nullopt}, ": HTTP status 500"},
      {"SOAP fault with HTTP 200",
       {200, {}, fault, 0, std::nullopt},
       ": not accepted (HTTP status 200)"},
      {"empty reply", {200, {}, "", 0, std::nullopt}, ": not accepted"},
      {"network error",
       {200, {}, "", 0, std::string("Cannot connect to destination host")},
       ": network error: Cannot connect to destination host"},
  };
  Sender("https://support.test/x", 7);
  for (const Case& c : cases) {
    fake.Enqueue(c.reply);
    EXPECT_FALSE(Send(Args("secret message"))) << c.name;
    EXPECT_TRUE(logs().Contains(engine::LogLevel::Info, c.logged)) << c.name;
  }
  // Four cases and four requests: a failed send is not repeated.
  ASSERT_EQ(fake.requests().size(), 4u);
  EXPECT_EQ(fake.requests()[0].timeoutSeconds, 7) << "the time-out comes from the setting";
  ExpectNoPrivateTextLogged();
}

TEST_F(FeedbackSendTest, AStalledServiceAnswersFalseAfterTheTimeOut) {
  LoopbackHttpServer server([](httplib::Server& routes, LoopbackHttpServer& self) {
    routes.Post(kEndpointPath, [&self](const httplib::Request&, httplib::Response& response) {
      // Holds the reply far beyond the one-second time-out. The server's destructor releases the
      // wait, so the test does not last the full twenty seconds.
      self.Stall(20);
      response.set_content(kAccepted, "text/xml");
    });
  });
  Sender(server.Url(kEndpointPath), 1);
  const auto started = std::chrono::steady_clock::now();
  EXPECT_FALSE(Send(Args()));
  // Eight seconds leaves a slow machine room above the one-second time-out, yet stays below both
  // PumpUntil's ten seconds and the stall's twenty, so neither of those can be what ended the
  // send.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(8));
  EXPECT_TRUE(logs().Contains(engine::LogLevel::Info, ": network error: "));
}

TEST_F(FeedbackSendTest, AReplyLongerThanItsLimitAnswersFalseHoweverItEnds) {
  // An acceptance followed by a flood (a comment after the envelope is still a valid document).
  const std::string flood = std::string(kAccepted) + "<!--" + std::string(512 * 1024, 'x') + "-->";
  // Shows that the full text would count as an acceptance, so the false below comes from the size
  // limit and not from the reply's content.
  ASSERT_TRUE(IsAcceptedReply(flood));
  // The handler reads the flood by reference on the server's thread, so the string must be
  // declared before the server and thus be destroyed after it.
  LoopbackHttpServer server([&flood](httplib::Server& routes, LoopbackHttpServer&) {
    routes.Post(kEndpointPath, [&flood](const httplib::Request&, httplib::Response& response) {
      response.set_content(flood, "text/xml; charset=utf-8");
    });
  });
  Sender(server.Url(kEndpointPath));
  EXPECT_FALSE(Send(Args()));
  EXPECT_TRUE(logs().Contains(engine::LogLevel::Info,
                              ": network error: Response body larger than 65536 bytes"));
}

TEST_F(FeedbackSendTest, AMissingTemplateFailsTheSend) {
  UseFakeTransport();
  FeedbackBrimwellConfig sender;
  engine::Task<bool> sent = sender.Send(Args());
  // No frame has been pumped yet: the missing template is found before the task waits for
  // anything. It ends as a fault, not as false, which keeps a faulty setup apart from a refused
  // message.
  ASSERT_TRUE(sent.IsCompleted());
  EXPECT_TRUE(sent.IsFaulted());
}

class FeedbackSmtpTest : public Zarn::testing::NetworkTest {};

TEST_F(FeedbackSmtpTest, AFailedSendIsLoggedAnswersFalseAndNeverShowsThePassword) {
  const std::filesystem::path settings =
      std::filesystem::temp_directory_path() / "feedback_smtp_test.json";
  {
    // The inner block closes the stream, so the settings are flushed to disk before the mail
    // config reads them.
    std::ofstream out(settings);
    out << R"({"host": "127.0.0.1", "port": )" << ClosedPort()
        << R"(, "password": "hunter2-secret"})";
  }
  Users::UserSaves::FeedbackSmtpConfig mail;
  mail.SetFromAddress("feedback@maker.test");
  mail.SetToAddress("support@maker.test");
  // Two ways to fail: a settings file that points at a port where nothing listens, and a settings
  // file that does not exist. Both must answer false without faulting the task.
  for (const std::filesystem::path& file :
       {settings, settings.parent_path() / "no_such_settings.json"}) {
    mail.SetSmtpSettingsFile(file);
    engine::Task<bool> sent = mail.Send(Args());
    ASSERT_TRUE(PumpUntil([&] { return sent.IsCompleted(); }));
    EXPECT_FALSE(sent.Result()) << file;
  }
  // One exception record for each of the two failed sends.
  EXPECT_EQ(logs().Count(engine::LogLevel::Exception), 2u);
  // Searches for the start of the password, so a record that shows it cut short is caught too.
  for (const engine::LogRecord& record : logs().Records()) {
    EXPECT_THAT(record.message, ::testing::Not(::testing::HasSubstr("hunter2"))) << record.message;
  }
  std::filesystem::remove(settings);
}

TEST(FeedbackMessageTest, TheCommentDescribesTheDevice) {
  engine::DeviceInfo::SetOperatingSystem("Android 13");
  engine::DeviceInfo::SetName("Tablet");
  engine::DeviceInfo::SetModel("T-1");
  const Users::UserSaves::FeedbackMessage message("kid@example.org", "s", "m", "1.2.3 (45)",
                                                  "id-9");
  // The last line ends in LF CR like the others. This is the comment form whose line ends
  // RenderHtml turns into visible text.
  EXPECT_EQ(message.FormatComment(),
            "os: Android 13\n\rdevice: Tablet, T-1\n\rv: 1.2.3 (45)\n\ranalytics: id-9\n\r");
  // The device details are static and would otherwise carry over into later tests in the same
  // process.
  engine::DeviceInfo::Reset();
}

}  // namespace
}  // namespace Zarn::Brimwell
