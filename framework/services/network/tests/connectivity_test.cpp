/*
 * Exercises the internet check, the streaming asset loaders and the awaitable wrapper around a
 * request. A scripted fake transport covers exact replies and the requests sent, and a loopback
 * HTTP server covers real transfers. Tasks run up to their first wait inside the call, so some
 * tests look at the result at once, while the others pump the engine until the tasks complete.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "framework/services/network/async_operation_task_await.h"
#include "framework/services/network/check_internet_config.h"
#include "framework/services/network/internet_reachability.h"
#include "framework/services/network/streaming_assets_loader.h"
#include "network_fixture.h"

namespace Zarn::Core {
namespace {

using Zarn::testing::ClosedPort;
using Zarn::testing::LoopbackHttpServer;

class ConnectivityTest : public Zarn::testing::NetworkTest {
 protected:
  // Starts the check and drives the engine until it ends, since the web request completes only
  // while the engine is being pumped.
  bool Check(CheckInternetConfig& check) {
    engine::Task<bool> online = check.CheckInternet();
    EXPECT_TRUE(PumpUntil([&] { return online.IsCompleted(); }));
    return online.Result();
  }
};

TEST_F(ConnectivityTest, AnyAnswerWithHeadersIsOnlineWhateverItsStatus) {
  engine::testing::FakeWebTransport& fake = UseFakeTransport();
  struct Case {
    const char* name;
    engine::testing::FakeWebResponse reply;
    bool online;
  };
  // The last member of a reply is the transfer error. Only the time-out sets it; the 503 is a
  // completed transfer and therefore still counts as online.
  const Case cases[] = {
      {"200 with headers",
       {200, {{"Server", "edge"}, {"Date", "today"}}, "", 0, std::nullopt},
       true},
      {"HTTP error with headers", {503, {{"Retry-After", "5"}}, "", 0, std::nullopt}, true},
      {"no headers", {200, {}, "", 0, std::nullopt}, false},
      {"time-out", {200, {}, "", 0, std::string("Request timeout")}, false},
  };
  CheckInternetConfig check;
  check.SetCheckInternetUrl("https://probe.test/?ticks={0}");
  for (const Case& c : cases) {
    fake.Enqueue(c.reply);
    EXPECT_EQ(Check(check), c.online) << c.name;
  }
  // One request per case shows that a failed check is not retried.
  ASSERT_EQ(fake.requests().size(), 4u);
  const engine::WebRequestSpec& sent = fake.requests()[0];
  EXPECT_EQ(sent.method, "HEAD");
  // The test sets only the address, so this is the configuration's default timeout.
  EXPECT_EQ(sent.timeoutSeconds, 5);
  EXPECT_TRUE(sent.body.empty());
  // The pattern allows a minus sign, because the tick count may be negative.
  EXPECT_TRUE(std::regex_match(sent.url, std::regex(R"(https://probe\.test/\?ticks=-?[0-9]+)")))
      << sent.url;
  EXPECT_TRUE(
      logs().Contains(engine::LogLevel::Info, "start request to https://probe.test/?ticks="));
  EXPECT_TRUE(logs().Contains(engine::LogLevel::Info, "begin get response"));
  EXPECT_TRUE(logs().Contains(engine::LogLevel::Info, "Server:edge\nDate:today\n"));
  EXPECT_TRUE(logs().Contains(engine::LogLevel::Info, "Request timeout"));
}

TEST_F(ConnectivityTest, NoNetworkAnswersFalseAtOnceWithoutARequest) {
  engine::testing::FakeWebTransport& fake = UseFakeTransport();
  engine::Application::SetReachability(engine::NetworkReachability::NotReachable);
  CheckInternetConfig check;
  engine::Task<bool> online = check.CheckInternet();
  // Nothing has been pumped, so the answer must have come before any wait.
  ASSERT_TRUE(online.IsCompleted());
  EXPECT_FALSE(online.Result());
  EXPECT_TRUE(fake.requests().empty());
  EXPECT_FALSE(logs().Contains(engine::LogLevel::Info, "start request to"));
}

TEST_F(ConnectivityTest, ALoopbackServerAnsweringWithAnErrorIsOnlineAndAClosedPortIsNot) {
  LoopbackHttpServer server([](httplib::Server& routes, LoopbackHttpServer& self) {
    // A GET route also serves HEAD in httplib, so the check's HEAD request reaches this handler.
    // It answers 404 on purpose: the headers alone have to make the check succeed.
    routes.Get("/probe", [&self](const httplib::Request& request, httplib::Response& response) {
      self.Record(request);
      response.status = 404;
      response.set_header("X-Probe", "seen");
    });
  });
  CheckInternetConfig check;
  check.SetCheckInternetUrl(server.Url("/probe?ticks={0}"));
  EXPECT_TRUE(Check(check));
  EXPECT_EQ(server.Last().method, "HEAD");
  EXPECT_TRUE(server.Last().has_param("ticks"));

  // Nothing listens on this port, so the connection fails as a network error and yields no
  // headers.
  check.SetCheckInternetUrl("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/?ticks={0}");
  EXPECT_FALSE(Check(check));
}

TEST_F(ConnectivityTest, AMalformedCheckAddressAnswersFalseAndSaysWhy) {
  engine::testing::FakeWebTransport& fake = UseFakeTransport();
  CheckInternetConfig check;
  // The format asks for a second item, but only the tick count is supplied, so formatting throws
  // before a request exists.
  check.SetCheckInternetUrl("https://probe.test/?ticks={0}&from={1}");
  engine::Task<bool> online = check.CheckInternet();
  ASSERT_TRUE(online.IsCompletedSuccessfully()) << "the check's task does not fault";
  EXPECT_FALSE(online.Result());
  EXPECT_TRUE(logs().Contains(engine::LogLevel::Error, "the check address is not a format"));
  EXPECT_TRUE(fake.requests().empty());
}

TEST_F(ConnectivityTest, ConsecutiveChecksUseDifferentAddresses) {
  CheckInternetConfig check;
  check.SetCheckInternetUrl("https://probe.test/{0}");
  const std::string first = check.FormatTestInternetUrl();
  // Gives the tick count time to advance; two addresses formatted in the same tick would be equal.
  std::this_thread::sleep_for(std::chrono::milliseconds(3));
  EXPECT_NE(check.FormatTestInternetUrl(), first);
}

TEST_F(ConnectivityTest, AnExceptionWhileRequestingIsLoggedAndAnswersFalse) {
  // Throws while the request is being started, so the exception passes through the runner and the
  // awaited task before HasInternetAccess turns it into false.
  class BrokenTransport final : public engine::IWebTransport {
   public:
    void Start(std::shared_ptr<engine::WebTransfer>) override {
      throw std::runtime_error("transport is gone");
    }
    void Cancel(const engine::WebTransfer&) override {}
    void Poll() override {}
  };
  engine::WebTransport::SetCurrent(std::make_unique<BrokenTransport>());
  engine::Task<bool> online =
      InternetReachability::HasInternetAccess("https://probe.test/?ticks=1", 5);
  ASSERT_TRUE(online.IsCompleted());
  EXPECT_FALSE(online.Result());
  EXPECT_TRUE(logs().Contains(engine::LogLevel::Info, "transport is gone"));
}

class StreamingAssetsTest : public Zarn::testing::NetworkTest {};

TEST_F(StreamingAssetsTest, FilePathsAreReadAtOnceAndAddressesThroughAGetRequest) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / "streaming_assets_test.txt";
  {
    std::ofstream out(file, std::ios::binary);
    // The file starts with a three-byte UTF-8 byte order mark. Loading it as text drops the mark
    // and gives "hello", while loading it as bytes keeps all 3 + 5 = 8.
    out << "\xEF\xBB\xBFhello";
  }
  engine::Task<std::optional<std::string>> local = StreamingAssetsHelper::LoadText(file.string());
  ASSERT_TRUE(local.IsCompleted()) << "read inside the call";
  EXPECT_EQ(local.Result(), "hello");
  engine::Task<std::optional<engine::Bytes>> bytes =
      StreamingAssetsHelper::LoadBytes(file.string());
  ASSERT_TRUE(bytes.IsCompleted());
  EXPECT_EQ(bytes.Result()->size(), 8u);
  std::filesystem::remove(file);

  // The file is gone by now. The failure shows up in the task and is not thrown out of the call.
  engine::Task<std::optional<std::string>> missing = StreamingAssetsHelper::LoadText(file.string());
  EXPECT_TRUE(missing.IsFaulted());

  engine::testing::FakeWebTransport& fake = UseFakeTransport();
  // Replies are handed out in the order they were queued, so the loads below have to start in this
  // same order.
  fake.Enqueue({404, {}, "not here", 0, std::nullopt});
  fake.Enqueue({200, {}, "", 0, std::string("Cannot resolve destination host")});
  // This names a packaged file, yet it contains "://", so it has to go through the transport.
  engine::Task<std::optional<std::string>> web =
      StreamingAssetsHelper::LoadText("jar:file:///data/app.apk!/assets/a.txt");
  engine::Task<std::optional<std::string>> offline =
      StreamingAssetsHelper::LoadText("https://cdn.test/a.txt");
  ASSERT_TRUE(PumpUntil([&] { return web.IsCompleted() && offline.IsCompleted(); }));
  EXPECT_EQ(web.Result(), "not here") << "an HTTP error still gives its body";
  EXPECT_EQ(offline.Result(), std::nullopt);
  ASSERT_EQ(fake.requests().size(), 2u);
  EXPECT_EQ(fake.requests()[0].method, "GET");
}

TEST_F(StreamingAssetsTest, LoadsTakeNoMoreThanTheirLimitFromTheWebOrFromAFile) {
  const std::string content(2000, 'a');
  LoopbackHttpServer server([&content](httplib::Server& routes, LoopbackHttpServer&) {
    routes.Get("/asset", [&content](const httplib::Request&, httplib::Response& response) {
      response.set_content(content, "application/octet-stream");
    });
  });
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / "streaming_assets_limit_test.bin";
  // The stream is a temporary that closes at the end of this statement, so the whole content is on
  // disk before it is loaded.
  std::ofstream(file, std::ios::binary) << content;

  // Both loaders are declared before their tasks and outlive them, because Load is a member
  // coroutine that still uses its loader after waiting.
  StreamingAssetsBytesLoader fits;
  StreamingAssetsBytesLoader small;
  // The content has 2000 bytes, so it exceeds this limit of 1000 but fits the default one.
  small.SetMaxBytes(1000);
  EXPECT_EQ(fits.maxBytes(), StreamingAssetsBytesLoader::kDefaultMaxBytes);
  engine::Task<std::optional<engine::Bytes>> whole = fits.Load(server.Url("/asset"));
  engine::Task<std::optional<engine::Bytes>> flood = small.Load(server.Url("/asset"));
  ASSERT_TRUE(PumpUntil([&] { return whole.IsCompleted() && flood.IsCompleted(); }));
  EXPECT_EQ(whole.Result()->size(), content.size());
  EXPECT_EQ(flood.Result(), std::nullopt) << "a body over the limit is a failed transfer";

  // The same limit shows differently for files: a web body that is too large gives an empty
  // optional, a file that is too large faults the task with FileError.
  engine::Task<std::optional<engine::Bytes>> large = small.Load(file.string());
  EXPECT_TRUE(large.IsFaulted());
  EXPECT_THROW(large.Result(), engine::FileError);
  std::filesystem::remove(file);
}

TEST_F(StreamingAssetsTest, ACancelledWaitIsNotCompletedByTheOperation) {
  engine::testing::FakeWebTransport& fake = UseFakeTransport();
  fake.Enqueue({200, {}, "a", 0, std::nullopt});
  fake.Enqueue({200, {}, "b", 0, std::nullopt});
  engine::WebRequest first = engine::WebRequest::Get("https://cdn.test/1");
  engine::WebRequest second = engine::WebRequest::Get("https://cdn.test/2");
  AsyncOperationTaskAwait kept(first.SendWebRequest());
  AsyncOperationTaskAwait cancelled(second.SendWebRequest());
  // Cancelled before any pumping, so neither operation can have completed its wait yet.
  cancelled.Cancel();
  // Both requests still finish, which shows that Cancel gives up the wait and not the transfer.
  ASSERT_TRUE(PumpUntil([&] { return first.isDone() && second.isDone(); }));
  EXPECT_TRUE(kept.task().IsCompletedSuccessfully());
  // The cancelled task stays incomplete even after its request is done, so code awaiting it would
  // not be resumed by the operation.
  EXPECT_FALSE(cancelled.task().IsCompleted());
}

}  // namespace
}  // namespace Zarn::Core
