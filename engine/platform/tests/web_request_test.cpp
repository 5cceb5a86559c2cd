/*
 * Tests web requests from sending to completion, first over real sockets and then over a scripted
 * transport. The socket tests talk to an HTTP server on its own thread, or to a raw TCP script
 * where the exact bytes of the reply matter, and pump frames until the request is done. The
 * fake-transport tests replace the current transport and count frames instead, so timing,
 * cancelling and awaiting can be checked exactly. Throughout, a send only starts the work; its
 * outcome appears in a later pump.
 */
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/platform/fake_web_transport.h"
#include "engine/platform/web_request.h"
#include "loopback_servers.h"
#include "platform_test_support.h"

namespace engine {
namespace {

using testing_support::ClosedPort;
using testing_support::PlatformTest;
using testing_support::ScriptedTcpServer;

// An HTTP server on 127.0.0.1 for the duration of a test.
class LoopbackHttpServer {
 public:
  // The routes are registered before the listening thread starts, and the constructor returns only
  // once the server is running, so a test can connect straight away.
  LoopbackHttpServer() {
    _server.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
      response.status = 404;
      response.set_header("X-Check", "first");
      response.set_header("Retry-After", "5");
      response.set_content("no such page", "text/plain");
    });
    _server.Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
      response.status = 201;
      // The parts are joined with bars so that one comparison covers both headers and the body.
      response.set_content(request.get_header_value("Content-Type") + "|" +
                               request.get_header_value("SOAPAction") + "|" + request.body,
                           "text/plain");
    });
    _server.Get("/slow", [this](const httplib::Request&, httplib::Response& response) {
      // Held until the test ends, so a time-out is the only way the client gets out.
      std::unique_lock lock(_mutex);
      // The wait gives up the mutex, so the destructor can take it to set the flag. The 20-second
      // cap ends the hold even if no release comes.
      _released.wait_for(lock, std::chrono::seconds(20), [this] { return _release; });
      response.set_content("late", "text/plain");
    });
    // One request per connection: a kept-alive idle connection would hold up stop().
    _server.set_keep_alive_max_count(1);
    // Binding here, before the thread starts, makes the port known by the time Url is called; the
    // system picks a free one.
    _port = _server.bind_to_any_port("127.0.0.1");
    _thread = std::thread([this] { _server.listen_after_bind(); });
    while (!_server.is_running()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  // The order matters: a handler still held in /slow is released first, since the listening thread
  // cannot finish while it runs and the join would wait for it.
  ~LoopbackHttpServer() {
    {
      std::lock_guard lock(_mutex);
      _release = true;
    }
    _released.notify_all();
    _server.stop();
    _thread.join();
  }

  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(_port) + path;
  }

 private:
  httplib::Server _server;
  int _port = 0;
  std::thread _thread;
  std::mutex _mutex;
  std::condition_variable _released;
  // Guarded by _mutex; set once, by the destructor.
  bool _release = false;
};

class WebRequestTest : public PlatformTest {};

TEST_F(WebRequestTest, HeadAnsweredWithAnHttpErrorReportsItWithTheHeaders) {
  LoopbackHttpServer server;
  WebRequest request = WebRequest::Head(server.Url("/missing"));
  int completions = 0;
  WebRequestAsyncOperation& operation = request.SendWebRequest();
  // Subscribing after the send loses nothing, because completion is delivered by a later pump.
  operation.Completed += Lambda([&](WebRequestAsyncOperation& done) {
    EXPECT_TRUE(done.isDone());
    ++completions;
  });
  ASSERT_TRUE(PumpUntil([&] { return request.isDone(); }));

  EXPECT_EQ(completions, 1);
  // An HTTP error does not fault the task: awaiting code resumes normally and has to look at
  // result().
  EXPECT_TRUE(operation.task().IsCompletedSuccessfully());
  EXPECT_EQ(request.result(), WebRequestResult::ProtocolError);
  EXPECT_TRUE(request.isHttpError());
  EXPECT_FALSE(request.isNetworkError());
  EXPECT_EQ(request.responseCode(), 404);
  EXPECT_EQ(request.error(), "HTTP/1.1 404 Not Found");
  // Sent as X-Check, so the lookup must ignore case.
  EXPECT_EQ(request.GetResponseHeader("x-check"), "first");
  EXPECT_EQ(request.GetResponseHeader("Retry-After"), "5");
  EXPECT_TRUE(request.downloadHandler().data().empty()) << "HEAD asks for no body";
}

TEST_F(WebRequestTest, GetOfAnHttpErrorKeepsTheBody) {
  LoopbackHttpServer server;
  WebRequest request = WebRequest::Get(server.Url("/missing"));
  request.SendWebRequest();
  ASSERT_TRUE(PumpUntil([&] { return request.isDone(); }));
  EXPECT_TRUE(request.isHttpError());
  // The same 404 as in the HEAD test, but here the error page's text has to reach the caller.
  EXPECT_EQ(request.downloadHandler().text(), "no such page");
}

TEST_F(WebRequestTest, AClosedPortIsANetworkErrorWithoutHeaders) {
  WebRequest request = WebRequest::Head("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/");
  request.SendWebRequest();
  ASSERT_TRUE(PumpUntil([&] { return request.isDone(); }));
  EXPECT_TRUE(request.isNetworkError());
  EXPECT_FALSE(request.isHttpError());
  // No reply arrived, so there is no status to report and the code stays 0.
  EXPECT_EQ(request.responseCode(), 0);
  EXPECT_EQ(request.error(), "Cannot connect to destination host");
  EXPECT_TRUE(request.GetResponseHeaders().empty());
}

TEST_F(WebRequestTest, TheTimeOutEndsARequestTheServerHoldsAsANetworkError) {
  LoopbackHttpServer server;
  WebRequest request = WebRequest::Get(server.Url("/slow"));
  // One second is far less than the server's 20-second hold and PumpUntil's ten, so the time-out
  // is what ends the request.
  request.SetTimeout(1);
  request.SendWebRequest();
  ASSERT_TRUE(PumpUntil([&] { return request.isDone(); }));
  EXPECT_TRUE(request.isNetworkError());
  EXPECT_EQ(request.error(), "Request timeout");
}

TEST_F(WebRequestTest, ResponseHeadersComeInReceivedOrderAndTheLastDuplicateWins) {
  // Answers once, when the request head is complete. The raw script fixes the order and spelling
  // of the header lines.
  ScriptedTcpServer server([answered = false](const std::string& received, bool& close) mutable {
    if (answered || received.find("\r\n\r\n") == std::string::npos) {
      return std::string();
    }
    answered = close = true;
    return std::string(
        "HTTP/1.1 200 OK\r\nZeta: 1\r\nAlpha: 2\r\nMiddle: 3\r\nzeta: 4\r\nContent-Length: 2\r\n"
        "Connection: close\r\n\r\nok");
  });
  WebRequest request = WebRequest::Get("http://127.0.0.1:" + std::to_string(server.port()) + "/");
  request.SendWebRequest();
  ASSERT_TRUE(PumpUntil([&] { return request.isDone(); }));
  ASSERT_EQ(request.result(), WebRequestResult::Success);
  // Six header lines give five entries: `zeta: 4` replaces the value 1 but keeps the place and
  // spelling of the first `Zeta`.
  EXPECT_EQ(request.GetResponseHeaders(), (HeaderList{{"Zeta", "4"},
                                                      {"Alpha", "2"},
                                                      {"Middle", "3"},
                                                      {"Content-Length", "2"},
                                                      {"Connection", "close"}}));
  EXPECT_EQ(request.downloadHandler().text(), "ok");
}

TEST_F(WebRequestTest, PostSendsTheBodyContentTypeAndRequestHeaders) {
  LoopbackHttpServer server;
  const std::string body = "<soap:Envelope>Привет</soap:Envelope>";
  WebRequest request = WebRequest::Post(server.Url("/echo"), Bytes(body.begin(), body.end()),
                                        "text/xml; charset=utf-8");
  request.SetRequestHeader("SOAPAction", "\"urn:service#addComments\"");
  // Refused when set, before anything is sent: the line break would start a header of its own, and
  // a header name cannot contain a space.
  EXPECT_THROW(request.SetRequestHeader("X-Bad", "a\r\nInjected: yes"), std::invalid_argument);
  EXPECT_THROW(request.SetRequestHeader("Bad Name", "x"), std::invalid_argument);
  request.SendWebRequest();
  // A request can be sent once; the refused second send must leave the first one running to its
  // normal end.
  EXPECT_THROW(request.SendWebRequest(), std::logic_error);
  ASSERT_TRUE(PumpUntil([&] { return request.isDone(); }));
  EXPECT_EQ(request.result(), WebRequestResult::Success);
  EXPECT_EQ(request.responseCode(), 201);
  EXPECT_EQ(request.downloadHandler().text(),
            "text/xml; charset=utf-8|\"urn:service#addComments\"|" + body);
}

TEST_F(WebRequestTest, OnlyHttpAndHttpsAddressesAreFetched) {
  // Other schemes are not refused by an exception: the request completes like any failed transfer,
  // so callers need one error path.
  for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/", "gopher://127.0.0.1/"}) {
    SCOPED_TRACE(url);
    WebRequest request = WebRequest::Get(url);
    request.SendWebRequest();
    ASSERT_TRUE(PumpUntil([&] { return request.isDone(); }));
    EXPECT_TRUE(request.isNetworkError());
    EXPECT_TRUE(request.downloadHandler().data().empty());
  }
}

class FakeWebTransportTest : public PlatformTest {
 protected:
  FakeWebTransportTest() {
    auto transport = std::make_unique<FakeWebTransport>();
    // Kept before ownership moves to WebTransport; the pointer is good for as long as this
    // transport stays the current one.
    _fake = transport.get();
    WebTransport::SetCurrent(std::move(transport));
  }
  FakeWebTransport* _fake;
};

TEST_F(FakeWebTransportTest, ScriptedRepliesArriveAfterTheirDelayInTheFramesPump) {
  // Replies are handed out in sending order, the fourth value being the delay in frames: the first
  // request gets the 200 after two, the second the 503 without delay, and the third finds the
  // queue empty.
  _fake->Enqueue({200, {{"Date", "today"}}, "hello", 2, std::nullopt});
  _fake->Enqueue({503, {}, "busy", 0, std::nullopt});
  WebRequest first = WebRequest::Get("https://example.org/a");
  WebRequest second = WebRequest::Head("https://example.org/b");
  WebRequest third = WebRequest::Get("https://example.org/c");
  first.SendWebRequest();
  second.SendWebRequest();
  third.SendWebRequest();
  ASSERT_EQ(_fake->requests().size(), 3u);
  EXPECT_EQ(_fake->requests()[1].method, "HEAD");
  EXPECT_FALSE(first.isDone()) << "nothing completes inside the send";

  PumpFrames(1);
  EXPECT_TRUE(second.isHttpError());
  // The script gave this reply the body "busy", but a HEAD request must not show one.
  EXPECT_TRUE(second.downloadHandler().data().empty());
  EXPECT_TRUE(third.isNetworkError()) << "unscripted requests fail";
  EXPECT_FALSE(first.isDone());
  // Three frames in all, enough for the delay of two to run out.
  PumpFrames(2);
  ASSERT_TRUE(first.isDone());
  EXPECT_EQ(first.downloadHandler().text(), "hello");
  EXPECT_EQ(first.GetResponseHeaders(), (HeaderList{{"Date", "today"}}));
}

TEST_F(FakeWebTransportTest, DisposingARunningRequestCancelsItWithoutCompleting) {
  _fake->Enqueue({200, {}, "late", 3, std::nullopt});
  bool completed = false;
  {
    WebRequest request = WebRequest::Get("https://example.org/");
    request.SendWebRequest().Completed +=
        Lambda([&](WebRequestAsyncOperation&) { completed = true; });
  }
  // Leaving the block destroyed the request, and that alone must take it off the transport. The
  // five frames that follow outlast the delay of three, so a late completion would show.
  EXPECT_EQ(_fake->pendingCount(), 0u);
  PumpFrames(5);
  EXPECT_FALSE(completed);
}

// A task awaiting the operation resumes on the main thread when it completes.
Task<std::string> FetchText(std::string url) {
  // The request lives in the coroutine's frame, so it survives the suspension below; destroying it
  // earlier would cancel the transfer.
  WebRequest request = WebRequest::Get(std::move(url));
  WebRequestAsyncOperation& operation = request.SendWebRequest();
  co_await operation.task();
  co_return request.downloadHandler().text();
}

TEST_F(FakeWebTransportTest, TasksCanAwaitTheOperation) {
  // The responder builds its answer from the request and delays it by one frame, so the task is
  // still waiting after the first pump and finishes in the second, continuation included.
  _fake->SetResponder([](const WebRequestSpec& spec) {
    return FakeWebResponse{200, {}, "answer for " + spec.url, 1, std::nullopt};
  });
  Task<std::string> task = FetchText("https://example.org/x");
  PumpFrames(1);
  EXPECT_FALSE(task.IsCompleted());
  PumpFrames(1);
  ASSERT_TRUE(task.IsCompletedSuccessfully());
  EXPECT_EQ(task.Result(), "answer for https://example.org/x");
}

}  // namespace
}  // namespace engine
