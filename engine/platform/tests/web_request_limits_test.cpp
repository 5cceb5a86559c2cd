// Every request ends and no reply takes more than its body limit, whatever the server does.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/web_request.h"
#include "loopback_servers.h"
#include "platform_test_support.h"

namespace engine {
namespace {

using testing_support::PlatformTest;
using testing_support::ScriptedTcpServer;

// True once the blank line that ends the request head is in; a request body may still be on its
// way.
bool HeadArrived(const std::string& received) {
  return received.find("\r\n\r\n") != std::string::npos;
}

// Accepts, reads the request and never answers.
ScriptedTcpServer::Conversation Stall() {
  // An empty reply with `close` left alone sends nothing and keeps the connection open, so the
  // client has to end the wait itself.
  return [](const std::string&, bool&) { return std::string(); };
}

// Answers the request head with `reply`, then closes.
ScriptedTcpServer::Conversation AnswerWith(std::string reply) {
  // Called again as input arrives, so it stays silent until the head is complete. Closing along
  // with the reply matters for replies without Content-Length, whose body ends where the
  // connection does.
  return [reply = std::move(reply)](const std::string& received, bool& close) {
    if (!HeadArrived(received)) return std::string();
    close = true;
    return reply;
  };
}

// Announces a long body and sends it a byte every 100 ms.
ScriptedTcpServer::Conversation Trickle() {
  struct State {
    bool started = false;
    std::chrono::steady_clock::time_point last;
  };
  // Held by shared pointer, so copies of the conversation keep one common clock and send the head
  // once between them.
  auto state = std::make_shared<State>();
  return [state](const std::string& received, bool&) {
    if (!HeadArrived(received)) return std::string();
    const auto now = std::chrono::steady_clock::now();
    if (!state->started) {
      state->started = true;
      state->last = now;
      return std::string("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n");
    }
    // Paced by the clock without sleeping, which relies on being called again while no new input
    // arrives. At ten bytes a second the announced 100000 bytes would take 10000 seconds, nearly
    // three hours.
    if (now - state->last < std::chrono::milliseconds(100)) return std::string();
    state->last = now;
    return std::string("x");
  };
}

std::string Url(const ScriptedTcpServer& server) {
  return "http://127.0.0.1:" + std::to_string(server.port()) + "/";
}

class WebRequestLimitsTest : public PlatformTest {};

TEST_F(WebRequestLimitsTest, RequestsThatSetNoTimeOutEndByTheTransportsDefault) {
  WebTransportSettings settings;
  settings.timeoutSeconds = 1;
  // Set before the requests are sent, because sending is what fills in the default, as the check
  // of timeout() below shows.
  WebTransport::SetSettings(settings);
  ScriptedTcpServer server(Stall());
  std::vector<WebRequest> requests;
  requests.push_back(WebRequest::Get(Url(server)));
  requests.push_back(WebRequest::Post(Url(server), Bytes{'a'}, "text/plain"));
  requests.push_back(WebRequest::Head(Url(server)));
  // All are sent before the first pump, so their one-second limits run side by side, well within
  // the ten seconds PumpUntil allows.
  for (WebRequest& request : requests) request.SendWebRequest();

  ASSERT_TRUE(PumpUntil([&] {
    for (const WebRequest& request : requests) {
      if (!request.isDone()) return false;
    }
    return true;
  }));
  for (const WebRequest& request : requests) {
    SCOPED_TRACE(request.method());
    EXPECT_TRUE(request.isNetworkError());
    EXPECT_EQ(request.error(), "Request timeout");
    EXPECT_EQ(request.timeout(), 1) << "sending filled in the default";
  }
}

TEST_F(WebRequestLimitsTest, APeerThatTricklesIsCutOffLongBeforeTheTotalTimeOut) {
  WebTransportSettings settings;
  // Sixty seconds is longer than PumpUntil waits, so the test passes only if the low-speed rule
  // ends the request: about 10 bytes a second stays under 100 for the one second allowed.
  settings.timeoutSeconds = 60;
  settings.lowSpeedBytesPerSecond = 100;
  settings.lowSpeedSeconds = 1;
  WebTransport::SetSettings(settings);
  ScriptedTcpServer server(Trickle());
  WebRequest request = WebRequest::Get(Url(server));
  request.SendWebRequest();
  ASSERT_TRUE(PumpUntil([&] { return request.isDone(); }));
  EXPECT_TRUE(request.isNetworkError());
  EXPECT_EQ(request.error(), "Request timeout");
}

TEST_F(WebRequestLimitsTest, ABodyOverItsLimitEndsTheRequestAsAFailedTransferAndIsDropped) {
  constexpr std::size_t kLimit = 64 * 1024;
  const std::string flood(1024 * 1024, 'x');
  const std::string atTheLimit(kLimit, 'y');
  struct Case {
    const char* name;
    std::string reply;
    bool fits;
  };
  // The floods are 1 MiB against a limit of 64 KiB. The first can be refused from its
  // Content-Length; the next two give no length, so the bytes have to be counted as they come. The
  // last is exactly 65536 bytes and must pass, so the limit itself is still allowed.
  const std::vector<Case> cases{
      {"announced",
       "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(flood.size()) + "\r\n\r\n" + flood,
       false},
      {"not announced", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + flood, false},
      {"an error status's body",
       "HTTP/1.1 500 Internal Server Error\r\nConnection: close\r\n\r\n" + flood, false},
      {"exactly the limit",
       "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(kLimit) + "\r\n\r\n" + atTheLimit,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedTcpServer server(AnswerWith(c.reply));
    WebRequest request = WebRequest::Get(Url(server));
    request.SetMaxResponseBytes(kLimit);
    request.SendWebRequest();
    ASSERT_TRUE(PumpUntil([&] { return request.isDone(); }));
    if (c.fits) {
      EXPECT_EQ(request.result(), WebRequestResult::Success);
      EXPECT_EQ(request.downloadHandler().data().size(), kLimit);
    } else {
      // Holds for the 500 reply too: going over the limit counts as a failed transfer and takes
      // precedence over the HTTP error.
      EXPECT_TRUE(request.isNetworkError());
      EXPECT_EQ(request.error(), "Response body larger than 65536 bytes");
      // The part that arrived before the cut is dropped, so callers do not mistake a truncated
      // body for a whole one.
      EXPECT_TRUE(request.downloadHandler().data().empty());
    }
  }
}

TEST_F(WebRequestLimitsTest, RequestsThatSetNoBodyLimitHaveTheTransportsDefault) {
  WebTransportSettings settings;
  settings.maxResponseBytes = 1000;
  WebTransport::SetSettings(settings);
  // 5000 bytes with no announced length, against a default of 1000 that the request does not
  // override.
  ScriptedTcpServer server(
      AnswerWith("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + std::string(5000, 'x')));
  WebRequest request = WebRequest::Get(Url(server));
  request.SendWebRequest();
  ASSERT_TRUE(PumpUntil([&] { return request.isDone(); }));
  EXPECT_EQ(request.maxResponseBytes(), 1000u);
  EXPECT_EQ(request.error(), "Response body larger than 1000 bytes");
}

}  // namespace
}  // namespace engine
